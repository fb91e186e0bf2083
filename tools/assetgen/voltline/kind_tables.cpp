// Parsing the tile, unit and tower kind sources and writing the game's kind files.
#include "kind_tables.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <sstream>

#include "source_text.h"

namespace voltgen {
namespace {

// Sheet paths are loaded relative to the game folder; a space would not survive our tables.
void CheckSheet(const std::string& sheet, const std::string& file, int line) {
  if (sheet.rfind("gfx/", 0) != 0 || sheet.size() < 9 || sheet.substr(sheet.size() - 4) != ".png")
    throw SourceError(file, line, "sheet must be gfx/<name>.png: " + sheet);
}

// The money of a new game, and of a level started after a defeat.
constexpr int kStartingMoney = 150;

int CheapestPrice(const std::vector<TowerKind>& towers) {
  int cheapest = INT_MAX;
  for (const TowerKind& k : towers) cheapest = std::min(cheapest, k.price);
  return cheapest;
}

// Faster units would make the spawn cooldown (300 - 100 * speed) / 4 below one frame.
constexpr double kMaxSpeed = 2.96;

// The game loads its kinds by these names, and their order gives the kind numbers: the kind at
// `index` of the source (`name`, on `line`) must be the game's kind there.
template <size_t N>
void CheckKindName(const char* const (&names)[N], const std::string& kind, size_t index,
                   const std::string& name, const std::string& file, int line) {
  const std::string nr = kind + " kind " + std::to_string(index + 1);
  if (index >= N) {
    throw SourceError(file, line, nr + ", " + name + ", is one too many: the game has " + std::to_string(N));
  }
  if (name != names[index]) throw SourceError(file, line, nr + " must be " + names[index] + ", not " + name);
}

// A missing kind has no line of its own: it is told at the section's first line.
template <size_t N>
void CheckKindCount(const char* const (&names)[N], const std::string& kind, size_t count,
                    const std::string& file, const std::vector<SourceLine>& lines) {
  if (count >= N) return;
  throw SourceError(file, lines.empty() ? 1 : lines.front().number,
                    kind + " kind " + std::to_string(count + 1) + ", " + names[count] +
                        ", is missing: the game has " + std::to_string(N));
}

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
  const std::string lastValue = std::to_string(kTileValues - 1);
  TileKinds kinds;
  const std::vector<SourceLine> lines = ReadSourceLines(text);
  int next = 0, roadLine = 0;
  for (const SourceLine& line : lines) {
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
    if (g.first != next)
      throw SourceError(file, line.number, "values must continue at " + std::to_string(next));
    if (g.last < g.first) throw SourceError(file, line.number, "the last value is below the first");
    if (g.last >= kTileValues)
      throw SourceError(file, line.number, "values run past " + lastValue + ", the last tile value");
    if (kinds.ByChar(g.mapChar) || kinds.ByName(g.name) || g.mapChar == ' ')
      throw SourceError(file, line.number, "group name and map character must be unique");
    if (g.buildable && g.walkable)
      throw SourceError(file, line.number, "a walkable tile cannot be buildable");
    if (g.name == "road") roadLine = line.number;
    next = g.last + 1;
    kinds.groups.push_back(g);
  }
  if (kinds.groups.empty())
    throw SourceError(file, 1, "no tile groups: tile values run from 0 to " + lastValue);
  // Values that stop short are told at the last group, a missing road at the first.
  if (next != kTileValues) {
    throw SourceError(file, lines.back().number,
                      "tile values end at " + std::to_string(next - 1) + ": they must run to " + lastValue);
  }
  const TileGroup* road = kinds.ByName("road");
  if (!road)
    throw SourceError(file, lines.front().number, "no road group: road takes 16 values, one per join");
  if (road->Count() != 16) {
    throw SourceError(file, roadLine,
                      "road has " + std::to_string(road->Count()) + " values: it takes 16, one per join");
  }
  return kinds;
}

std::vector<UnitKind> ParseUnitKinds(const std::string& text, const std::string& file) {
  std::vector<UnitKind> units;
  const std::vector<SourceLine> lines = ReadSourceLines(text);
  for (const SourceLine& line : lines) {
    const std::vector<std::string> t = Tokens(line.text);
    if (t.size() != 7)
      throw SourceError(file, line.number, "expected: name sheet frames style speed hitpoints reward");
    UnitKind u;
    u.name = t[0];
    u.sheet = t[1];
    CheckKindName(voltline::kUnitKindNames, "unit", units.size(), u.name, file, line.number);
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
  CheckKindCount(voltline::kUnitKindNames, "unit", units.size(), file, lines);
  return units;
}

std::vector<TowerKind> ParseTowerKinds(const std::string& text, const std::string& file) {
  std::vector<TowerKind> towers;
  const std::vector<SourceLine> lines = ReadSourceLines(text);
  int cheapestLine = 0;
  for (const SourceLine& line : lines) {
    const std::vector<std::string> t = Tokens(line.text);
    if (t.size() != 8)
      throw SourceError(file, line.number, "expected: name sheet frames rotates range firerate extra price");
    TowerKind k;
    k.name = t[0];
    k.sheet = t[1];
    CheckKindName(voltline::kTowerKindNames, "tower", towers.size(), k.name, file, line.number);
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
    if (towers.empty() || k.price < CheapestPrice(towers)) cheapestLine = line.number;
    towers.push_back(k);
  }
  CheckKindCount(voltline::kTowerKindNames, "tower", towers.size(), file, lines);
  if (CheapestPrice(towers) > kStartingMoney) {
    throw SourceError(file, cheapestLine,
                      "the cheapest tower costs " + std::to_string(CheapestPrice(towers)) +
                          ": the starting money (" + std::to_string(kStartingMoney) + ") must buy one");
  }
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
