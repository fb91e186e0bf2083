// Level files: the level element, its paths, enemy kinds, waves and includes, and the map picture.
// The loader checks what would otherwise break the game later (a level without a map, include
// cycles, kinds that never die or never arrive, spawns naming nothing or releasing without end,
// sums of money that could overflow, paths leaving the game's folder); each ends the program
// with one line naming the level file.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "enemies/enemy_template.h"
#include "enemies/wave.h"
#include "framework/color_helpers.h"
#include "framework/messages.h"
#include "map/path.h"
#include "map/tile_map.h"
#include "platform/error.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "xml/game_path.h"
#include "xml/xml_node.h"
#include "xml/xml_reader.h"

namespace velmora {

namespace {

// Reference colours of the map picture, in the order in which ties are decided.
struct TileColor {
  uint32_t color;
  int base;     // -1: ground, one of the four pictures at random
  int options;
};
constexpr TileColor TILE_COLORS[] = {
    {0xFFFFFFFF, 0, TTileMap::FIELDOPTION_ISPASSABLE},                                   // way
    {0xFF007F00, 2, TTileMap::FIELDOPTION_ALLOWBUILD},                                   // slot
    {0xFF7F7F7F, 1, TTileMap::FIELDOPTION_ISPASSABLE | TTileMap::FIELDOPTION_ALLOWBUILD},  // maze
    {0x00000000, -1, 0},                                                                 // ground
};

// A level may include files that include others, but a chain never repeats a file and a level
// reads at most this many includes (a file including another twice, nested, multiplies).
constexpr int MAX_INCLUDES = 64;

// Why a number lies outside its range, for a line naming its field.
std::string OutsideRange(const std::string& attribute, const std::string& text,
                         const std::string& low, const std::string& high) {
  return attribute + " " + quotedText(text) + " lies outside " + low + " to " + high;
}
std::string OutsideRange(const std::string& attribute, const std::string& text, long long low,
                         long long high) {
  return OutsideRange(attribute, text, std::to_string(low), std::to_string(high));
}

// A real limit as the shortest text that reads back as exactly that limit, so that a refused
// value always lies visibly outside it: nine digits would print the largest float rounded up,
// past values it refuses.
std::string LimitText(double limit) {
  for (int digits = 9; digits < 17; ++digits) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, limit);
    if (platform::TextToDouble(buffer) == limit) return buffer;
  }
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", limit);
  return buffer;
}

// The path with a backslash as "/" and without "." segments or repeated "/", so that two spellings of
// one file compare equal in the chain of includes.
std::string NormalisedGamePath(const std::string& path) {
  const std::string mapped = platform::MapPath(path);
  std::string normalised = !mapped.empty() && mapped[0] == '/' ? "/" : "";
  std::string segment;
  for (const char c : mapped + "/") {
    if (c != '/') {
      segment += c;
      continue;
    }
    if (!segment.empty() && segment != ".") {
      if (!normalised.empty() && normalised.back() != '/') normalised += '/';
      normalised += segment;
    }
    segment.clear();
  }
  return normalised;
}

// Width and height from a PNG's header, read before the picture is decoded: a small file may
// declare a huge picture. False when the file is no PNG.
bool PngSize(const std::string& file, uint32_t& width, uint32_t& height) {
  platform::Stream stream = platform::ReadFile(file);
  if (!stream || stream.Size() < 24) return false;
  const std::string head = stream.ReadBytes(24);
  if (head.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) != 0 || head.compare(12, 4, "IHDR") != 0) {
    return false;
  }
  auto be32 = [&](size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(head[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(head[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(head[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<uint8_t>(head[at + 3]));
  };
  width = be32(16);
  height = be32(20);
  return true;
}

}  // namespace

void TTileMap::levelError(const std::string& what) const {
  std::string where = levelFile_.empty() ? std::string() : "level " + quotedText(levelFile_);
  if (includeChain_.size() > 1) where += " (in " + quotedText(includeChain_.back()) + ")";
  platform::Fatal(where.empty() ? what : where + ": " + what);
}

long long TTileMap::wholeNumber(const TXMLNode& element, const std::string& attribute,
                                long long low, long long high, const std::string& owner) const {
  const std::string text = element.getValue(attribute);
  // Checked rather than wrapped, so that no number of digits brings a number back into range.
  long long value = 0;
  if (!platform::TextToLongChecked(text, value) || value < low || value > high) {
    levelError(owner + OutsideRange(attribute, text, low, high));
  }
  return value;
}

double TTileMap::realNumber(const TXMLNode& element, const std::string& attribute,
                           double largest, const std::string& owner) const {
  const std::string text = element.getValue(attribute);
  // A number beyond a double reads as infinite: refused as out of range, before any rule of its
  // field could call it too small or too large for other reasons.
  const double value = platform::TextToDouble(text);
  if (!(std::fabs(value) <= largest)) {
    levelError(owner + OutsideRange(attribute, text, LimitText(-largest), LimitText(largest)));
  }
  return value;
}

void TTileMap::loadLevel(const std::string& file) {
  levelFile_ = file;
  includeChain_.assign(1, NormalisedGamePath(file));
  includeCount_ = 0;
  levelEnemies_ = 0;

  platform::Stream stream = platform::ReadFile(file);
  if (!stream) levelError("cannot open the level file: " + stream.Error());
  const std::shared_ptr<TXMLNode> document = TXMLReader::ReadXMLDocument(stream);
  stream.Close();

  const std::shared_ptr<TXMLNode> level = document->children.First();
  if (!level) levelError("the file holds no element");
  if (level->name != "level") {
    levelError("the first element is " + quotedText(level->name) + ", not \"level\"");
  }

  const std::string mapFile = level->getValue("map");
  if (mapFile.empty()) levelError("the level names no map picture");
  if (!isGamePath(mapFile)) {
    levelError("map " + quotedText(mapFile) + " is not a relative path inside the game's folder");
  }
  loadMapFromPng(mapFile);
  credits = static_cast<int>(wholeNumber(*level, "startcredits", 0, MAX_LEVEL_CREDITS, ""));
  // Without the attribute there is no limit; a limit beyond any count of enemies never ends the
  // level but is taken as written.
  const char* const absolute = "leftthroughtoleranceabsolute";
  leftThroughTolleranceAbsolute =
      level->getValue(absolute).empty()
          ? -1
          : static_cast<int>(wholeNumber(*level, absolute, INT_MIN, INT_MAX, ""));
  // Kept in single precision, so a value beyond a float is out of its range.
  const char* const relative = "leftthroughtolerancerelative";
  leftThroughTolleranceRelative =
      level->getValue(relative).empty()
          ? -1.0f
          : static_cast<float>(realNumber(*level, relative, FLT_MAX, ""));

  loadLevelContent(*level);
  includeChain_.clear();
}

void TTileMap::loadLevelContent(const TXMLNode& node) {
  for (const auto& element : node.children) {
    const std::string& name = element->name;
    if (name == "path") {
      // A route end outside the map is taken as written (no route, no build); only a number
      // beyond an int is refused.
      const std::string owner = "path " + quotedText(element->getValue("name")) + ": ";
      auto tile = [&](const char* attribute) {
        return static_cast<int>(wholeNumber(*element, attribute, INT_MIN, INT_MAX, owner));
      };
      const int startx = tile("startx"), starty = tile("starty");
      const int endx = tile("endx"), endy = tile("endy");
      TPath::Create(element->getValue("name"), startx, starty, endx, endy);
    } else if (name == "enemy") {
      const std::string kind = element->getValue("name");
      const std::string owner = "enemy kind " + quotedText(kind) + ": ";
      const std::string image = element->getValue("image");
      const double hp = realNumber(*element, "hp", DBL_MAX, owner);
      const std::string speedText = element->getValue("speed");
      const double speed = realNumber(*element, "speed", DBL_MAX, owner);
      // A kind without hit points dies before it is placed. A kind too slow keeps its wave
      // running all but for ever; a negative speed walks off the start of its route.
      if (!(hp > 0)) levelError("enemy kind " + quotedText(kind) + " needs hp above 0");
      if (!(speed >= MIN_ENEMY_SPEED)) {
        levelError(owner + "speed " + quotedText(speedText) +
                   " must be a finite number of at least " + LimitText(MIN_ENEMY_SPEED));
      }
      const int reward =
          static_cast<int>(wholeNumber(*element, "credits", 0, MAX_LEVEL_CREDITS, owner));
      const auto color =
          static_cast<uint32_t>(wholeNumber(*element, "color", 0, UINT32_MAX, owner));
      if (!isGamePath(image)) {
        levelError(owner + "picture " + quotedText(image) +
                   " is not a relative path inside the game's folder");
      }
      platform::Image picture = platform::LoadImage(image);
      if (!picture) {
        levelError(owner + "cannot load its picture " + quotedText(image) + ": " + picture.Error());
      }
      TEnemyTemplate::Create(kind, std::move(picture), color, reward, hp, speed);
    } else if (name == "wave") {
      const std::string displayname = element->getValue("displayname");
      const std::string owner = "wave " + quotedText(displayname) + ": ";
      const int reward =
          static_cast<int>(wholeNumber(*element, "credits", 0, MAX_LEVEL_CREDITS, owner));
      const auto wave = TWave::Create(displayname, reward);
      long long waveEnemies = 0;
      for (const auto& spawn : element->children) {
        if (spawn->name != "spawn") continue;
        const std::string kind = spawn->getValue("enemy");
        const std::string path = spawn->getValue("path");
        // Kinds and paths are looked up now, so they must come before the wave that uses them.
        if (!TEnemyTemplate::getByName(kind)) {
          levelError("wave " + quotedText(wave->displayname) + " spawns the unknown enemy kind " +
                     quotedText(kind));
        }
        if (!TPath::getById(path)) {
          levelError("wave " + quotedText(wave->displayname) + " spawns on the unknown path " +
                     quotedText(path));
        }
        // 0 ms between releases would release without end; a long pause or a late start keeps
        // the wave from ending in any time a player waits.
        const int msbetween =
            static_cast<int>(wholeNumber(*spawn, "msbetween", 1, MAX_MS_BETWEEN, owner));
        const int amount =
            static_cast<int>(wholeNumber(*spawn, "amount", 0, MAX_WAVE_ENEMIES, owner));
        const double startms = realNumber(*spawn, "startms", DBL_MAX, owner);
        if (!(startms >= 0 && startms <= MAX_START_MS)) {
          levelError(owner + OutsideRange("startms", spawn->getValue("startms"), "0",
                                          LimitText(MAX_START_MS)));
        }
        // Every enemy of a wave may be alive and drawn at once.
        waveEnemies += amount;
        levelEnemies_ += amount;
        if (waveEnemies > MAX_WAVE_ENEMIES) {
          levelError(owner + "sends more than " + std::to_string(MAX_WAVE_ENEMIES) + " enemies");
        }
        if (levelEnemies_ > MAX_LEVEL_ENEMIES) {
          levelError("the waves send more than " + std::to_string(MAX_LEVEL_ENEMIES) + " enemies");
        }
        wave->addSpawner(TSpawner::Create(kind, path, amount, startms, msbetween));
      }
    } else if (name == "include") {
      const std::string file = element->getValue("path");
      if (!isGamePath(file)) {
        levelError("include " + quotedText(file) +
                   " is not a relative path inside the game's folder");
      }
      const std::string normalised = NormalisedGamePath(file);
      for (const std::string& open : includeChain_) {
        if (open != normalised) continue;
        std::string chain;
        for (const std::string& f : includeChain_) chain += quotedText(f) + " -> ";
        levelError("include cycle: " + chain + quotedText(normalised));
      }
      if (++includeCount_ > MAX_INCLUDES) {
        levelError("more than " + std::to_string(MAX_INCLUDES) + " includes");
      }
      platform::Stream stream = platform::ReadFile(file);
      if (!stream) levelError("cannot open include " + quotedText(file) + ": " + stream.Error());
      const std::shared_ptr<TXMLNode> document = TXMLReader::ReadXMLDocument(stream);
      stream.Close();
      includeChain_.push_back(normalised);
      loadLevelContent(*document);
      includeChain_.pop_back();
    }
  }
}

void TTileMap::loadMapFromPng(const std::string& file) {
  const std::string what = "map picture " + quotedText(file);
  uint32_t width = 0, height = 0;
  if (PngSize(file, width, height) &&
      (width > static_cast<uint32_t>(MAX_MAP_SIZE) || height > static_cast<uint32_t>(MAX_MAP_SIZE))) {
    levelError(what + " is " + std::to_string(width) + " x " + std::to_string(height) +
               " tiles; at most " + std::to_string(MAX_MAP_SIZE) + " x " +
               std::to_string(MAX_MAP_SIZE) + " are allowed");
  }
  const platform::Pixmap pixmap = platform::LoadPixmap(file);
  if (!pixmap) levelError("cannot load the map picture " + quotedText(file) + ": " + pixmap.Error());
  if (pixmap.Width() < 1 || pixmap.Height() < 1) levelError(what + " is empty");
  if (pixmap.Width() > MAX_MAP_SIZE || pixmap.Height() > MAX_MAP_SIZE) {
    levelError(what + " is larger than " + std::to_string(MAX_MAP_SIZE) + " x " +
               std::to_string(MAX_MAP_SIZE) + " tiles");
  }

  setMapSize(pixmap.Width(), pixmap.Height());
  for (int l = 0; l < LSIZE; ++l) {
    for (int r = 0; r < RSIZE; ++r) {
      const uint32_t c = pixmap.Read(r, l);
      // The nearest reference colour wins; a tie goes to the earlier one.
      const TileColor* best = &TILE_COLORS[3];
      double nearest = 1.0;
      for (const TileColor& reference : TILE_COLORS) {
        const double d = calcColorDistance(c, reference.color);
        if (d < nearest) {
          best = &reference;
          nearest = d;
        }
      }
      base(l, r) = best->base >= 0 ? best->base : platform::Rand(3, 6);
      fieldoptions(l, r) = best->options;
    }
  }
}

}  // namespace velmora
