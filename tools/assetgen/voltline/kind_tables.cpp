// Parsing the tile, unit and tower kind sources and writing the game's kind files.
#include "kind_tables.h"

#include <cstdint>
#include <iterator>
#include <sstream>

#include "source_text.h"

namespace voltgen {
namespace {

// Sheet paths are loaded relative to the game folder; a space would not survive our tables.
void CheckSheet(const std::string& sheet, const std::string& file, int line) {
  if (sheet.rfind("gfx/", 0) != 0 || sheet.size() < 9 || sheet.substr(sheet.size() - 4) != ".png")
    throw SourceError(file, line, "sheet must be gfx/<name>.png: " + sheet);
}

// Faster units would make the spawn cooldown (300 - 100 * speed) / 4 below one frame.
constexpr double kMaxSpeed = 2.96;

std::string Real(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace

const TileGroup* TileKinds::ByChar(char c) const {
  for (const TileGroup& g : groups)
    if (g.mapChar == c) return &g;
  return nullptr;
}

const TileGroup* TileKinds::ByName(const std::string& name) const {
  for (const TileGroup& g : groups)
    if (g.name == name) return &g;
  return nullptr;
}

const TileGroup& TileKinds::ByValue(int value) const {
  for (const TileGroup& g : groups)
    if (value >= g.first && value <= g.last) return g;
  throw std::out_of_range("tile value " + std::to_string(value));
}

TileKinds ParseTileKinds(const std::string& text, const std::string& file) {
  TileKinds kinds;
  int next = 0;
  for (const SourceLine& line : ReadSourceLines(text)) {
    // The map character may be a comma.
    const std::vector<std::string> t = Tokens(line.text, " \t");
    if (t.size() != 5 || t[4].size() != 1)
      throw SourceError(file, line.number, "expected: values group build walk char");
    TileGroup g;
    const size_t dash = t[0].find('-');
    g.first = ParseInt(t[0].substr(0, dash), file, line.number, "first value");
    g.last = dash == std::string::npos ? g.first
                                       : ParseInt(t[0].substr(dash + 1), file, line.number, "last value");
    g.name = t[1];
    g.buildable = ParseInt(t[2], file, line.number, "build flag") == 1;
    g.walkable = ParseInt(t[3], file, line.number, "walk flag") == 1;
    g.mapChar = t[4][0];
    if (g.first != next || g.last < g.first || g.last >= kTileValues)
      throw SourceError(file, line.number, "values must continue at " + std::to_string(next));
    if (kinds.ByChar(g.mapChar) || kinds.ByName(g.name) || g.mapChar == ' ')
      throw SourceError(file, line.number, "group name and map character must be unique");
    if (g.buildable && g.walkable)
      throw SourceError(file, line.number, "a walkable tile cannot be buildable");
    next = g.last + 1;
    kinds.groups.push_back(g);
  }
  if (next != kTileValues) throw SourceError(file, 0, "tile values must reach 63");
  const TileGroup* road = kinds.ByName("road");
  if (!road || road->Count() != 16) throw SourceError(file, 0, "road needs 16 values, one per join");
  return kinds;
}

std::vector<UnitKind> ParseUnitKinds(const std::string& text, const std::string& file) {
  std::vector<UnitKind> units;
  for (const SourceLine& line : ReadSourceLines(text)) {
    const std::vector<std::string> t = Tokens(line.text);
    if (t.size() != 7)
      throw SourceError(file, line.number, "expected: name sheet frames style speed hitpoints reward");
    UnitKind u;
    u.name = t[0];
    u.sheet = t[1];
    // First what the game refuses, in the order it reads the fields.
    u.frames = ParseWhole(t[2], file, line.number, voltline::kFrameCount);
    u.style = ParseWhole(t[3], file, line.number, voltline::kAnimationStyle);
    u.speed = ParseReal(t[4], file, line.number, voltline::kSpeed, voltline::kMinSpeed);
    u.hitpoints = ParseWhole(t[5], file, line.number, voltline::kHitpoints);
    u.reward = ParseWhole(t[6], file, line.number, voltline::kReward);
    const int unitFrames = voltline::UnitFramesNeeded(uint8_t(u.style));
    RefuseIf(file, line.number, voltline::FramesFault(uint8_t(u.frames), unitFrames));
    // Then what the pictures and the spawning need.
    CheckSheet(u.sheet, file, line.number);
    if (u.style != 0 && u.style != 1) throw SourceError(file, line.number, "style is 0 or 1");
    if (u.frames != (u.style == 0 ? 8 : 32))
      throw SourceError(file, line.number, "style 0 sheets have 8 frames, style 1 sheets 32");
    if (u.speed > kMaxSpeed) throw SourceError(file, line.number, "speed must be at most 2.96");
    units.push_back(u);
  }
  // The game loads its kinds by these names; their order gives the kind numbers waves use.
  const auto& names = voltline::kUnitKindNames;
  if (units.size() != std::size(names)) throw SourceError(file, 0, "there are six unit kinds");
  for (size_t i = 0; i < units.size(); ++i)
    if (units[i].name != names[i])
      throw SourceError(file, 0, "unit kind " + std::to_string(i + 1) + " is " + names[i]);
  return units;
}

std::vector<TowerKind> ParseTowerKinds(const std::string& text, const std::string& file) {
  std::vector<TowerKind> towers;
  for (const SourceLine& line : ReadSourceLines(text)) {
    const std::vector<std::string> t = Tokens(line.text);
    if (t.size() != 8)
      throw SourceError(file, line.number, "expected: name sheet frames rotates range firerate extra price");
    TowerKind k;
    k.name = t[0];
    k.sheet = t[1];
    // First what the game refuses, in the order it reads the fields.
    k.frames = ParseWhole(t[2], file, line.number, voltline::kFrameCount);
    k.rotates = ParseWhole(t[3], file, line.number, voltline::kRotates);
    k.range = ParseWhole(t[4], file, line.number, voltline::kRange);
    k.firerate = ParseWhole(t[5], file, line.number, voltline::kFireRate);
    k.extra = ParseWhole(t[6], file, line.number, voltline::kExtraValue);
    k.price = ParseWhole(t[7], file, line.number, voltline::kPrice);
    const int towerFrames = voltline::TowerFramesNeeded(uint8_t(k.rotates));
    RefuseIf(file, line.number, voltline::FramesFault(uint8_t(k.frames), towerFrames));
    // Then what the pictures and the panel need.
    CheckSheet(k.sheet, file, line.number);
    if (k.rotates != 0 && k.rotates != 1) throw SourceError(file, line.number, "rotates is 0 or 1");
    if (k.frames != (k.rotates ? 8 : 1))
      throw SourceError(file, line.number, "rotating towers have 8 frames, others 1");
    // The reload pie divides by the fire rate.
    if (k.firerate < 1) throw SourceError(file, line.number, "fire rate must be at least 1");
    // A tower that reaches, hurts and costs nothing has no place in the panel.
    if (k.range < 1 || k.extra < 1 || k.price < 1)
      throw SourceError(file, line.number, "range, extra value and price must be at least 1");
    towers.push_back(k);
  }
  const auto& names = voltline::kTowerKindNames;
  if (towers.size() != std::size(names)) throw SourceError(file, 0, "there are three tower kinds");
  for (size_t i = 0; i < towers.size(); ++i)
    if (towers[i].name != names[i])
      throw SourceError(file, 0, "tower kind " + std::to_string(i + 1) + " is " + names[i]);
  bool affordable = false;
  for (const TowerKind& k : towers) affordable = affordable || k.price <= 150;
  if (!affordable) throw SourceError(file, 0, "the starting money (150) must buy some tower");
  return towers;
}

std::string TilesFile(const TileKinds& kinds) {
  std::string out;
  for (int value = 0; value < kTileValues; ++value)
    out += kinds.ByValue(value).buildable ? "1\n" : "0\n";
  return out;
}

std::string UnitFile(const UnitKind& u) {
  return u.sheet + "\n" + std::to_string(u.frames) + "\n" + std::to_string(u.style) + "\n" +
         Real(u.speed) + "\n" + std::to_string(u.hitpoints) + "\n" + std::to_string(u.reward) + "\n";
}

std::string TowerFile(const TowerKind& k) {
  return k.sheet + "\n" + std::to_string(k.frames) + "\n" + std::to_string(k.rotates) + "\n" +
         std::to_string(k.range) + "\n" + std::to_string(k.firerate) + "\n" +
         std::to_string(k.extra) + "\n" + std::to_string(k.price) + "\n";
}

}  // namespace voltgen
