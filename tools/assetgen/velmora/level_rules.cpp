// Map text, a strict reader for the data files and the rules every shipped level keeps.
#include "level_rules.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>

namespace velgen {

namespace {

// Each limit below is compared with strict greater-than, so a value equal to the limit passes; a
// 256 x 256 map is accepted, a 257-wide one is not.
constexpr int MAX_MAP_SIDE = 256;    // the game refuses larger maps
constexpr long MAX_CREDITS = 1000000;  // the game refuses more money in one value
// The game refuses more enemies in one wave or in a whole level, and any number that would keep
// a wave from ending in bounded time: a slower enemy (path cells per ms), a later first release
// or a longer pause between releases (ms).
constexpr long MAX_WAVE_ENEMIES = 5000;
constexpr long MAX_LEVEL_ENEMIES = 50000;
constexpr double MIN_SPEED = 0.0001;
constexpr double MAX_START_MS = 600000;
constexpr long MAX_MS_BETWEEN = 60000;
constexpr size_t MAX_WAVE_NAME = 16;  // wider names run out of the wave preview
// checkPaths counts only '+' tiles on the cheapest of the shortest routes, so a route with exactly
// 2 passes and one with 1 is refused.
constexpr int MIN_MAZE_ON_ROUTE = 2;  // maze fields every shortest route must cross

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A path the game will open: relative, inside its folder.
bool IsGameFolderPath(const std::string& path) {
  // Refuses absolute forms: a leading slash or backslash, and a drive prefix such as "C:" where
  // the second character is a colon.
  if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
  if (path.size() >= 2 && path[1] == ':') return false;
  std::string segment;
  // The extra "/" flushes the last segment, so "level/.." is caught too; only a segment that is
  // exactly ".." is refused, so "..x" and empty segments as in "a//b" pass.
  for (const char c : path + "/") {
    if (c == '/' || c == '\\') {
      if (segment == "..") return false;
      segment.clear();
    } else {
      segment += c;
    }
  }
  return true;
}

// Digits only, no sign or spaces, so negatives never parse; capping at 9 digits keeps the value at
// most 999,999,999, which fits in a long; "007" reads as 7.
bool ParseCount(const std::string& text, long& value) {
  if (text.empty() || text.size() > 9) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  value = std::strtol(text.c_str(), nullptr, 10);
  return true;
}

// True when the whole text is one number as strtod reads it, in `value`.
bool ReadReal(const std::string& text, double& value) {
  // strtod would skip leading spaces, so a value with one is refused here; trailing characters
  // leave `end` short of the text's end, so "12x" fails.
  if (text.empty() || text[0] == ' ') return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

bool ParseReal(const std::string& text, double& value) {
  // strtod also accepts "inf", "nan" and overflowing text such as "1e999" (giving infinity);
  // isfinite shuts all of them out.
  return ReadReal(text, value) && std::isfinite(value);
}

// A number beyond a double: out of range, whatever its field allows.
bool BeyondADouble(const std::string& text) {
  double value = 0;
  // True for "1e999" or "inf", letting the caller report overflow in the game's own words before
  // the general range check would word it differently.
  return ReadReal(text, value) && std::isinf(value);
}

bool ParseColour(const std::string& text) {
  // Exactly "$" followed by eight hex digits in either case, for example "$FF00A0C0"; the format
  // check is all that is made of it.
  if (text.size() != 9 || text[0] != '$') return false;
  for (size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

class XmlParser {
 public:
  // Holds a reference to the text, so the text must outlive the parser; ParseXml keeps it alive
  // for the whole parse.
  explicit XmlParser(const std::string& text) : text_(text) {}

  std::string parse(std::vector<XmlElement>& top) {
    std::string error = content(top, "");
    if (error.empty() && pos_ < text_.size()) error = "an end tag without its element";
    // line_ has counted every newline passed, so the reported line is where reading stopped.
    return error.empty() ? "" : "line " + std::to_string(line_) + ": " + error;
  }

 private:
  // Every caller tests atEnd before peek, since peek reads text_[pos_] without a bound check.
  bool atEnd() const { return pos_ >= text_.size(); }
  char peek() const { return text_[pos_]; }
  void advance() {
    if (text_[pos_] == '\n') ++line_;
    ++pos_;
  }

  // Elements up to the end tag of `open` (or the end of the text for the top level).
  std::string content(std::vector<XmlElement>& into, const std::string& open) {
    // Recursion mirrors nesting: each open element gets its own call that returns "" once its
    // matching end tag is consumed; at the top level `open` is empty and the loop ends only at the
    // end of the text.
    for (;;) {
      while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\r' || peek() == '\n')) {
        advance();
      }
      if (atEnd()) return open.empty() ? "" : "element " + Quoted(open) + " is never closed";
      // Only whitespace may sit between tags, so element text content of any kind is refused.
      if (peek() != '<') return "text outside a tag";
      advance();
      if (atEnd()) return "a lone \"<\"";
      if (peek() == '!' || peek() == '?') {
        return "comments and declarations are not allowed (the game reads them as elements)";
      }
      if (peek() == '/') {
        advance();
        std::string name;
        // The end tag name is everything up to ">", so "</wave >" reads as "wave " and does not
        // match "wave".
        while (!atEnd() && peek() != '>') {
          name += peek();
          advance();
        }
        if (atEnd()) return "an end tag without \">\"";
        advance();
        if (open.empty()) return "end tag " + Quoted(name) + " closes nothing";
        if (name != open) return "element " + Quoted(open) + " is closed by " + Quoted(name);
        return "";
      }
      XmlElement element;
      std::string error = startTag(element);
      if (!error.empty()) return error;
      into.push_back(std::move(element));
      // closedInTag_ is read right after startTag and before the recursive call, which resets it
      // for the child tags; a self-closing element such as <spawn .../> gets no content pass.
      if (closedInTag_) continue;
      error = content(into.back().children, into.back().name);
      if (!error.empty()) return error;
    }
  }

  std::string startTag(XmlElement& element) {
    // Reset per tag, since the flag of a previous self-closing tag would otherwise skip this
    // element's content.
    closedInTag_ = false;
    while (!atEnd() && IsNameChar(peek())) {
      element.name += peek();
      advance();
    }
    if (element.name.empty()) return "a tag without a name";
    for (;;) {
      bool spaced = false;
      // Spaces, CR and LF separate attributes; a tab is refused just below instead of being
      // skipped.
      while (!atEnd() && (peek() == ' ' || peek() == '\r' || peek() == '\n')) {
        advance();
        spaced = true;
      }
      if (atEnd()) return "tag " + Quoted(element.name) + " is never finished";
      if (peek() == '\t') return "a tab inside tag " + Quoted(element.name) + " (the game takes it as part of a name)";
      if (peek() == '/') {
        advance();
        if (atEnd() || peek() != '>') return "\"/\" not followed by \">\"";
        advance();
        closedInTag_ = true;
        return "";
      }
      if (peek() == '>') {
        advance();
        return "";
      }
      // `spaced` is per attribute, so <a x="1"y="2"> is refused at y.
      if (!spaced) return "attributes need a space before them in " + Quoted(element.name);
      std::string name;
      while (!atEnd() && IsNameChar(peek())) {
        name += peek();
        advance();
      }
      if (name.empty()) return "a stray character in tag " + Quoted(element.name);
      if (atEnd() || peek() != '=') return "attribute " + Quoted(name) + " needs =\"value\"";
      advance();
      if (atEnd() || peek() != '"') return "attribute " + Quoted(name) + " needs a quoted value";
      advance();
      std::string value;
      // The value is kept byte for byte: no entity such as &amp; is decoded and a value cannot
      // contain a double quote.
      while (!atEnd() && peek() != '"') {
        if (peek() == '\n' || peek() == '\r') return "the value of " + Quoted(name) + " runs over a line end";
        value += peek();
        advance();
      }
      if (atEnd()) return "the value of " + Quoted(name) + " never ends";
      advance();
      // A repeated attribute is an error rather than first-wins or last-wins.
      if (element.has(name)) return "attribute " + Quoted(name) + " is given twice";
      element.attributes.emplace_back(name, value);
    }
  }

  const std::string& text_;
  size_t pos_ = 0;
  int line_ = 1;
  bool closedInTag_ = false;
};

// What a level has defined so far, in document order.
struct LevelState {
  MapGrid map;
  // Kept as read (non-negative counts); whether they lie on the map is checked only in checkPaths,
  // once the whole level is read.
  std::map<std::string, std::array<long, 4>> paths;  // name -> start column, row, end column, row
  // The map loses definition order; this list lets checkPaths test and report paths in the order
  // they were written.
  std::vector<std::string> pathOrder;
  std::set<std::string> kinds;
  int waves = 0;
  // A running total across all waves, compared with MAX_LEVEL_ENEMIES after each wave is added.
  long enemies = 0;  // sent by the waves so far
};

// Only unknown names are refused here; a missing attribute reads back as "" from get, which the
// following number and name checks refuse.
std::string CheckAttributes(const XmlElement& element, const std::set<std::string>& allowed) {
  for (const auto& [name, value] : element.attributes) {
    if (allowed.count(name) == 0) {
      return "element " + Quoted(element.name) + " has the unknown attribute " + Quoted(name);
    }
  }
  return "";
}

class LevelChecker {
 public:
  explicit LevelChecker(const LevelSources& sources) : sources_(sources) {}

  // Order matters: checkLevelAttributes loads the map into state_ before content runs, and
  // checkPaths needs both the map and every path, so it comes last.
  std::string check(const std::string& levelPath) {
    std::vector<XmlElement> top;
    std::string error = read(levelPath, top);
    if (!error.empty()) return error;
    if (top.empty()) return levelPath + ": holds no element";
    if (top.size() > 1) return levelPath + ": more than one top element (the game reads the first)";
    const XmlElement& level = top[0];
    if (level.name != "level") return levelPath + ": the top element must be \"level\"";
    error = CheckAttributes(level, {"map", "startcredits", "leftthroughtoleranceabsolute",
                                    "leftthroughtolerancerelative"});
    if (!error.empty()) return levelPath + ": " + error;
    error = checkLevelAttributes(level);
    if (!error.empty()) return levelPath + ": " + error;
    // The level file opens the include chain, so an include naming the level itself is caught as a
    // cycle.
    chain_.push_back(levelPath);
    error = content(level.children, levelPath);
    if (!error.empty()) return error;
    error = checkPaths();
    return error.empty() ? "" : levelPath + ": " + error;
  }

 private:
  std::string read(const std::string& path, std::vector<XmlElement>& top) {
    std::string text;
    if (!sources_.readFile(path, text)) return "cannot read " + path;
    const std::string error = ParseXml(text, top);
    return error.empty() ? "" : path + ": " + error;
  }

  std::string checkLevelAttributes(const XmlElement& level) {
    const std::string map = level.get("map");
    if (!IsGameFolderPath(map)) return "map " + Quoted(map) + " must be a relative path";
    // The name needs at least one character before ".png", so ".png" alone is refused; MapSourceOf
    // then swaps the extension, as in "level/m1.png" giving "level/m1.txt".
    if (map.size() < 5 || map.substr(map.size() - 4) != ".png") {
      return "map " + Quoted(map) + " must name a .png picture";
    }
    std::string text;
    const std::string source = MapSourceOf(map);
    if (!sources_.readFile(source, text)) return "cannot read the map source " + source;
    std::string error = ParseMapText(text, state_.map);
    if (!error.empty()) return source + ": " + error;
    if (state_.map.width() > MAX_MAP_SIDE || state_.map.height() > MAX_MAP_SIDE) {
      return source + ": larger than " + std::to_string(MAX_MAP_SIDE) + " x " +
             std::to_string(MAX_MAP_SIDE);
    }
    long credits = 0;
    if (!ParseCount(level.get("startcredits"), credits) || credits > MAX_CREDITS) {
      return "startcredits must be a count up to " + std::to_string(MAX_CREDITS);
    }
    // At least one of the two tolerances must be present and valid; either alone is enough.
    bool limit = false;
    if (level.has("leftthroughtoleranceabsolute")) {
      long absolute = 0;
      if (!ParseCount(level.get("leftthroughtoleranceabsolute"), absolute) || absolute < 1) {
        return "leftthroughtoleranceabsolute must be a count of at least 1";
      }
      limit = true;
    }
    if (level.has("leftthroughtolerancerelative")) {
      double relative = 0;
      // The negated comparison is written so that the range reads "above 0"; ParseReal has already
      // refused NaN and infinity.
      if (!ParseReal(level.get("leftthroughtolerancerelative"), relative) || !(relative > 0) ||
          relative > 1) {
        return "leftthroughtolerancerelative must lie above 0 and at most 1";
      }
      limit = true;
    }
    if (!limit) return "no leak limit: the level could never be lost";
    return "";
  }

  std::string content(const std::vector<XmlElement>& elements, const std::string& file) {
    for (const XmlElement& element : elements) {
      const std::string error = item(element);
      // An error marked with \x01 already starts with the path of the included file it came from,
      // so the marker is stripped rather than the outer file prefixed; an error in an included
      // "level/kinds.xml" reads "level/kinds.xml: ..." and not "level/level1.xml: level/kinds.xml:
      // ...".
      if (!error.empty()) return error.rfind("\x01", 0) == 0 ? error.substr(1) : file + ": " + error;
    }
    return "";
  }

  // One element of level content. An error that already names its file starts with \x01.
  std::string item(const XmlElement& e) {
    const std::string name = e.get("name");
    if (e.name == "include") {
      std::string error = CheckAttributes(e, {"path"});
      if (!error.empty()) return error;
      const std::string path = e.get("path");
      if (!IsGameFolderPath(path)) return "include " + Quoted(path) + " must be a relative path";
      // chain_ holds only the files currently being read, so a cycle a -> b -> a is refused while
      // the same file included twice in a row is read twice, and its kinds then fail as defined
      // twice.
      for (const std::string& open : chain_) {
        if (open == path) return "include " + Quoted(path) + " includes itself";
      }
      std::vector<XmlElement> top;
      error = read(path, top);
      if (!error.empty()) return "\x01" + error;
      chain_.push_back(path);
      error = content(top, path);
      // Popped after the included content so sibling includes do not see each other as open.
      chain_.pop_back();
      return error.empty() ? "" : "\x01" + error;
    }
    // Only a wave may hold child elements; this runs after the include branch.
    if (e.children.size() > 0 && e.name != "wave") {
      return "element " + Quoted(e.name) + " holds elements (the game ignores them)";
    }
    if (e.name == "path") {
      std::string error = CheckAttributes(e, {"name", "startx", "starty", "endx", "endy"});
      if (!error.empty()) return error;
      if (name.empty()) return "a path without a name";
      if (state_.paths.count(name)) return "path " + Quoted(name) + " is defined twice";
      std::array<long, 4> c{};
      const char* keys[4] = {"startx", "starty", "endx", "endy"};
      for (int i = 0; i < 4; ++i) {
        // Each coordinate must be a non-negative count; 9 digits also keeps later int casts in
        // range.
        if (!ParseCount(e.get(keys[i]), c[static_cast<size_t>(i)])) {
          return "path " + Quoted(name) + ": " + keys[i] + " must be a tile number";
        }
      }
      state_.paths[name] = c;
      state_.pathOrder.push_back(name);
      return "";
    }
    if (e.name == "enemy") {
      std::string error = CheckAttributes(e, {"name", "image", "color", "credits", "hp", "speed"});
      if (!error.empty()) return error;
      if (name.empty()) return "an enemy kind without a name";
      if (state_.kinds.count(name)) return "enemy kind " + Quoted(name) + " is defined twice";
      const std::string image = e.get("image");
      bool known = false;
      // The image must match one of the generated pictures exactly as a string.
      for (const std::string& picture : sources_.pictures) known = known || picture == image;
      if (!IsGameFolderPath(image) || !known) {
        return "enemy kind " + Quoted(name) + ": no picture " + Quoted(image) + " is made";
      }
      if (!ParseColour(e.get("color"))) {
        return "enemy kind " + Quoted(name) + ": color must be $AARRGGBB";
      }
      long credits = 0;
      if (!ParseCount(e.get("credits"), credits) || credits > MAX_CREDITS) {
        return "enemy kind " + Quoted(name) + ": credits must be a count up to " +
               std::to_string(MAX_CREDITS);
      }
      // Overflow is tested first; without it "1e999" would fall through to "hp must be above 0".
      for (const char* field : {"hp", "speed"}) {
        if (BeyondADouble(e.get(field))) {
          // As the game words it.
          return "enemy kind " + Quoted(name) + ": " + field + " " + Quoted(e.get(field)) +
                 " lies outside -1.79769313e+308 to 1.79769313e+308";
        }
      }
      double hp = 0, speed = 0;
      if (!ParseReal(e.get("hp"), hp) || !(hp > 0)) {
        return "enemy kind " + Quoted(name) + ": hp must be above 0";
      }
      // Negated so NaN would also fail; speed has a floor of MIN_SPEED rather than just above
      // zero.
      if (!ParseReal(e.get("speed"), speed) || !(speed >= MIN_SPEED)) {
        return "enemy kind " + Quoted(name) + ": speed must be at least 0.0001";
      }
      state_.kinds.insert(name);
      return "";
    }
    if (e.name == "wave") {
      std::string error = CheckAttributes(e, {"displayname", "credits"});
      if (!error.empty()) return error;
      const std::string title = e.get("displayname");
      if (title.empty() || title.size() > MAX_WAVE_NAME) {
        return "wave " + Quoted(title) + ": the name needs 1 to " +
               std::to_string(MAX_WAVE_NAME) + " characters";
      }
      long credits = 0;
      if (!ParseCount(e.get("credits"), credits) || credits > MAX_CREDITS) {
        return "wave " + Quoted(title) + ": credits must be a count up to " +
               std::to_string(MAX_CREDITS);
      }
      // Each child goes through spawn, which refuses anything that is not a spawn, so an empty
      // wave is the only case left to catch here.
      if (e.children.empty()) return "wave " + Quoted(title) + " spawns nothing";
      long enemies = 0;
      for (const XmlElement& spawn : e.children) {
        error = this->spawn(spawn, enemies);
        if (!error.empty()) return "wave " + Quoted(title) + ": " + error;
      }
      // Checked on the wave total: three spawns of 2000 are each in range but sum to 6000 and are
      // refused.
      if (enemies > MAX_WAVE_ENEMIES) {
        return "wave " + Quoted(title) + " sends more than " + std::to_string(MAX_WAVE_ENEMIES) +
               " enemies";
      }
      // Added before the check, so the level total includes this wave when it is tested.
      state_.enemies += enemies;
      if (state_.enemies > MAX_LEVEL_ENEMIES) {
        return "the waves send more than " + std::to_string(MAX_LEVEL_ENEMIES) + " enemies";
      }
      ++state_.waves;
      return "";
    }
    return "unknown element " + Quoted(e.name);
  }

  // One spawn of a wave; its amount is added to `enemies`.
  std::string spawn(const XmlElement& s, long& enemies) {
    // Kinds and paths are looked up in what state_ holds now, so only definitions earlier in
    // document order, including those from earlier includes, count.
    if (s.name != "spawn") return "element " + Quoted(s.name) + " inside a wave";
    if (!s.children.empty()) return "a spawn holds elements";
    std::string error = CheckAttributes(s, {"enemy", "path", "amount", "startms", "msbetween"});
    if (!error.empty()) return error;
    // The game looks kinds and paths up when it reads the spawn: they must come before it.
    if (!state_.kinds.count(s.get("enemy"))) {
      return "spawn of the unknown enemy kind " + Quoted(s.get("enemy"));
    }
    if (!state_.paths.count(s.get("path"))) return "spawn on the unknown path " + Quoted(s.get("path"));
    long amount = 0, between = 0;
    double start = 0;
    // A single spawn may not exceed the wave limit, keeping the running sums small.
    if (!ParseCount(s.get("amount"), amount) || amount < 1 || amount > MAX_WAVE_ENEMIES) {
      return "a spawn's amount must lie from 1 to " + std::to_string(MAX_WAVE_ENEMIES);
    }
    // startms may be fractional; msbetween must be a whole count.
    if (!ParseReal(s.get("startms"), start) || start < 0 || start > MAX_START_MS) {
      return "a spawn's startms must lie from 0 to 600000";
    }
    if (!ParseCount(s.get("msbetween"), between) || between < 1 || between > MAX_MS_BETWEEN) {
      return "a spawn's msbetween must be a whole number from 1 to " +
             std::to_string(MAX_MS_BETWEEN);
    }
    enemies += amount;
    return "";
  }

  std::string checkPaths() {
    // Checked here so a level with paths but no wave is refused before any route search.
    if (state_.waves == 0) return "no wave: the level could never be won";
    const MapGrid& map = state_.map;
    for (const std::string& name : state_.pathOrder) {
      const auto& c = state_.paths[name];
      // startx and endx are columns (r), starty and endy rows (l).
      const int sl = static_cast<int>(c[1]), sr = static_cast<int>(c[0]);
      const int el = static_cast<int>(c[3]), er = static_cast<int>(c[2]);
      // Start and end must be '#' tiles; routes may also pass '+' tiles.
      auto isWay = [&](int l, int r) {
        return l >= 0 && r >= 0 && l < map.height() && r < map.width() && map.at(l, r) == '#';
      };
      if (!isWay(sl, sr)) return "path " + Quoted(name) + " does not start on a way tile";
      if (!isWay(el, er)) return "path " + Quoted(name) + " does not end on a way tile";
      // Breadth first over passable tiles, keeping the fewest maze fields among shortest routes.
      const int w = map.width();
      // Cells are indexed row * width + column; dist -1 marks unreached, maze holds the fewest '+'
      // tiles on any shortest route reached so far.
      std::vector<int> dist(static_cast<size_t>(w * map.height()), -1), maze(dist.size(), 0);
      std::deque<int> queue{sl * w + sr};
      dist[static_cast<size_t>(sl * w + sr)] = 0;
      while (!queue.empty()) {
        const int at = queue.front();
        queue.pop_front();
        const int l = at / w, r = at % w;
        const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto& step : steps) {
          const int nl = l + step[0], nr = r + step[1];
          if (nl < 0 || nr < 0 || nl >= map.height() || nr >= w) continue;
          const char tile = map.at(nl, nr);
          if (tile != '#' && tile != '+') continue;
          const size_t next = static_cast<size_t>(nl * w + nr);
          // Cells are dequeued in order of distance, so every cell at distance d is finished
          // before any at d+1 is taken; a cell's maze count is therefore final before it spreads
          // to its neighbours.
          const int crossed = maze[static_cast<size_t>(at)] + (tile == '+' ? 1 : 0);
          if (dist[next] < 0) {
            dist[next] = dist[static_cast<size_t>(at)] + 1;
            maze[next] = crossed;
            queue.push_back(static_cast<int>(next));
          } else if (dist[next] == dist[static_cast<size_t>(at)] + 1 && crossed < maze[next]) {
            maze[next] = crossed;
          }
        }
      }
      const size_t end = static_cast<size_t>(el * w + er);
      if (dist[end] < 0) return "path " + Quoted(name) + " has no route";
      // Start and end are '#', so only '+' tiles between them count.
      if (maze[end] < MIN_MAZE_ON_ROUTE) {
        return "path " + Quoted(name) + " crosses fewer than " + std::to_string(MIN_MAZE_ON_ROUTE) +
               " maze fields: mazing could not lengthen it";
      }
    }
    return "";
  }

  const LevelSources& sources_;
  LevelState state_;
  std::vector<std::string> chain_;
};

}  // namespace

bool XmlElement::has(const std::string& attribute) const {
  for (const auto& [name, value] : attributes) {
    if (name == attribute) return true;
  }
  return false;
}

// The first match is returned and a missing attribute gives "", which every number parser refuses.
std::string XmlElement::get(const std::string& attribute) const {
  for (const auto& [name, value] : attributes) {
    if (name == attribute) return value;
  }
  return "";
}

std::string ParseXml(const std::string& text, std::vector<XmlElement>& top) {
  return XmlParser(text).parse(top);
}

uint32_t MapColour(char tile) {
  switch (tile) {
    // One fixed colour per tile kind; '.' shares the default with any other character, though
    // ParseMapText lets only the four tile kinds through.
    case '#': return 0xFFFFFFFF;
    case '+': return 0xFF7F7F7F;
    case 'o': return 0xFF007F00;
    default: return 0xFF000000;
  }
}

std::string ParseMapText(const std::string& text, MapGrid& grid) {
  grid.rows.clear();
  std::string row;
  int line = 0;
  for (const char c : text + "\n") {
    // Dropping CR lets CRLF text read the same as LF text.
    if (c == '\r') continue;
    if (c != '\n') {
      row += c;
      continue;
    }
    ++line;
    // Blank lines are skipped but still counted, so reported line numbers match the text file.
    if (row.empty()) continue;
    for (const char tile : row) {
      if (tile != '#' && tile != '+' && tile != 'o' && tile != '.') {
        return "line " + std::to_string(line) + ": unknown tile " + Quoted(std::string(1, tile));
      }
    }
    if (!grid.rows.empty() && row.size() != grid.rows[0].size()) {
      return "line " + std::to_string(line) + " is " + std::to_string(row.size()) +
             " tiles wide, the first " + std::to_string(grid.rows[0].size());
    }
    grid.rows.push_back(row);
    row.clear();
  }
  if (grid.rows.empty()) return "the map is empty";
  return "";
}

assetgen::Bitmap MapPicture(const MapGrid& grid) {
  assetgen::Bitmap bitmap(grid.width(), grid.height());
  for (int l = 0; l < grid.height(); ++l) {
    // Bitmap coordinates are column first, grid coordinates row first, so the swap keeps the
    // picture upright.
    for (int r = 0; r < grid.width(); ++r) bitmap.at(r, l) = MapColour(grid.at(l, r));
  }
  return bitmap;
}

std::string MapSourceOf(const std::string& picture) {
  // The last dot in the whole string is used, so the checker's ".png" rule makes it the
  // extension's; a name without a dot simply gets ".txt" appended.
  const size_t dot = picture.rfind('.');
  return (dot == std::string::npos ? picture : picture.substr(0, dot)) + ".txt";
}

std::string CheckLevel(const std::string& levelPath, const LevelSources& sources) {
  // A fresh checker per call, so the kinds, paths and enemy totals of one level never carry into
  // the next.
  return LevelChecker(sources).check(levelPath);
}

}  // namespace velgen
