// Level files: the level element, its paths, enemy kinds, waves and includes, and the map picture.
// The loader checks what would otherwise break the game later (a level without a map, include
// cycles, kinds that never die or never arrive, spawns naming nothing or releasing without end,
// sums of money that could overflow, paths leaving the game's folder); each ends the program
// with one line naming the level file.
#include <cmath>

#include "enemies/enemy_template.h"
#include "enemies/wave.h"
#include "framework/color_helpers.h"
#include "framework/messages.h"
#include "framework/pictures.h"
#include "map/path.h"
#include "map/tile_map.h"
#include "platform/error.h"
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

// The integer of an attribute when it lies from low to high. Read wide, so that a huge number is
// not wrapped into the range by the 32-bit conversion.
bool IntegerWithin(const std::string& text, int low, int high, int& value) {
  const long long wide = platform::TextToLong(text);
  if (wide < low || wide > high) return false;
  value = static_cast<int>(wide);
  return true;
}

std::string OutsideRange(const std::string& attribute, const std::string& text, int low,
                         int high) {
  return attribute + " " + quotedText(text) + " lies outside " + std::to_string(low) + " to " +
         std::to_string(high);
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

void TTileMap::loadLevel(const std::string& file) {
  levelFile_ = file;
  includeChain_.assign(1, NormalisedGamePath(file));
  includeCount_ = 0;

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
  const std::string startcredits = level->getValue("startcredits");
  if (!IntegerWithin(startcredits, 0, MAX_LEVEL_CREDITS, credits)) {
    levelError(OutsideRange("startcredits", startcredits, 0, MAX_LEVEL_CREDITS));
  }
  const std::string absolute = level->getValue("leftthroughtoleranceabsolute");
  leftThroughTolleranceAbsolute = absolute.empty() ? -1 : platform::TextToInt(absolute);
  const std::string relative = level->getValue("leftthroughtolerancerelative");
  leftThroughTolleranceRelative =
      relative.empty() ? -1.0f : static_cast<float>(platform::TextToDouble(relative));

  loadLevelContent(*level);
  includeChain_.clear();
}

void TTileMap::loadLevelContent(const TXMLNode& node) {
  using platform::TextToDouble;
  using platform::TextToInt;
  for (const auto& element : node.children) {
    const std::string& name = element->name;
    if (name == "path") {
      TPath::Create(element->getValue("name"), TextToInt(element->getValue("startx")),
                    TextToInt(element->getValue("starty")), TextToInt(element->getValue("endx")),
                    TextToInt(element->getValue("endy")));
    } else if (name == "enemy") {
      const std::string kind = element->getValue("name");
      const std::string image = element->getValue("image");
      const double hp = TextToDouble(element->getValue("hp"));
      const double speed = TextToDouble(element->getValue("speed"));
      const std::string creditsText = element->getValue("credits");
      int reward = 0;
      // A kind without hit points dies before it is placed; one without speed never arrives and
      // keeps its wave running for ever; a negative speed walks off the start of its route.
      if (!(hp > 0) || !std::isfinite(hp)) {
        levelError("enemy kind " + quotedText(kind) + " needs hp above 0");
      }
      if (!(speed > 0) || !std::isfinite(speed)) {
        levelError("enemy kind " + quotedText(kind) + " needs a speed above 0");
      }
      if (!IntegerWithin(creditsText, 0, MAX_LEVEL_CREDITS, reward)) {
        levelError("enemy kind " + quotedText(kind) + ": " +
                   OutsideRange("credits", creditsText, 0, MAX_LEVEL_CREDITS));
      }
      if (!isGamePath(image)) {
        levelError("enemy kind " + quotedText(kind) + ": picture " + quotedText(image) +
                   " is not a relative path inside the game's folder");
      }
      TEnemyTemplate::Create(kind, image,
                             static_cast<uint32_t>(TextToInt(element->getValue("color"))), reward,
                             hp, speed);
    } else if (name == "wave") {
      const std::string displayname = element->getValue("displayname");
      const std::string creditsText = element->getValue("credits");
      int reward = 0;
      if (!IntegerWithin(creditsText, 0, MAX_LEVEL_CREDITS, reward)) {
        levelError("wave " + quotedText(displayname) + ": " +
                   OutsideRange("credits", creditsText, 0, MAX_LEVEL_CREDITS));
      }
      const auto wave = TWave::Create(displayname, reward);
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
        // msbetween is a whole number, so never infinite; 0 or less would release without end.
        const int msbetween = TextToInt(spawn->getValue("msbetween"));
        if (msbetween <= 0) {
          levelError("wave " + quotedText(wave->displayname) + ": msbetween must be above 0");
        }
        // A start before 0 or an amount beyond reason releases a flood in one step, or more
        // enemies than memory holds.
        const std::string amountText = spawn->getValue("amount");
        int amount = 0;
        if (!IntegerWithin(amountText, 0, TSpawner::MAX_AMOUNT, amount)) {
          levelError("wave " + quotedText(wave->displayname) + ": " +
                     OutsideRange("amount", amountText, 0, TSpawner::MAX_AMOUNT));
        }
        const std::string startText = spawn->getValue("startms");
        const double startms = TextToDouble(startText);
        if (!(startms >= 0) || !std::isfinite(startms)) {
          levelError("wave " + quotedText(wave->displayname) + ": startms " +
                     quotedText(startText) + " must be a finite number of 0 or more");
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
  if (!pixmap) platform::Fatal(pictureError(file, pixmap.Error()));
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
