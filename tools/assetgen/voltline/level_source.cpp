// ParseLevel (ways, waves and the staggered grid, with their checks), MapFile and WavesFile.
#include "level_source.h"

#include "source_text.h"

namespace voltgen {
namespace {

// Maps the four diagonal move names to direction numbers; any other name gives -1, which ParseWay
// refuses only after the move's step count has parsed.
int DirectionByName(const std::string& name) {
  if (name == "ul") return kUpLeft;
  if (name == "ur") return kUpRight;
  if (name == "dl") return kDownLeft;
  if (name == "dr") return kDownRight;
  return -1;
}

// Waves, batches and waypoints are counted in 8 bits by the game.
std::string SmallCount() { return std::to_string(voltline::kMaxSmallCount); }

// A tile picks its variant from its position, so that grass does not repeat in stripes.
int PositionVariant(int column, int row, int count) {
  // Mixes column and row by multiplying each by a constant and XOR-ing them, then folds the high
  // bits down so that neighbouring tiles land on different variants; the modulo gives 0 to count -
  // 1, and count is at least 1 because ParseTileKinds refuses a last value below the first.
  const unsigned h = unsigned(column) * 73856093u ^ unsigned(row) * 19349663u ^ 0x5bd1e995u;
  return int((h ^ (h >> 13)) % unsigned(count));
}

// Tokens: t[0] "way", t[1] the number, t[2] "from", t[3] the column, t[4] the row with its ':',
// then direction/steps pairs; an odd size of at least 7 means at least one complete pair.
std::vector<Waypoint> ParseWay(const std::vector<std::string>& t, int number,
                               const std::string& file, int line) {
  // way N from C R: d n, d n, ...
  if (t.size() < 7 || t[2] != "from" || t[4].back() != ':' || t.size() % 2 != 1)
    throw SourceError(file, line, "expected: way N from COLUMN ROW: DIR STEPS, ...");
  // `at` walks the way; each move stores its start point with the move's direction, so the list
  // holds only the turning points.
  Waypoint at;
  at.column = ParseInt(t[3], file, line, "start column");
  at.row = ParseInt(t[4].substr(0, t[4].size() - 1), file, line, "start row");
  if (!OnGrid(at.column, at.row)) throw SourceError(file, line, "the way starts off the grid");
  std::vector<Waypoint> points;
  for (size_t i = 5; i < t.size(); i += 2) {
    const int direction = DirectionByName(t[i]);
    const int steps = ParseInt(t[i + 1], file, line, "steps");
    if (direction < 0) throw SourceError(file, line, "direction is ul, ur, dl or dr: " + t[i]);
    if (steps < 1) throw SourceError(file, line, "a move takes at least one step");
    at.direction = direction;
    points.push_back(at);
    for (int s = 0; s < steps; ++s) {
      DiagonalStep(at.column, at.row, direction);
      // Checked after every single step; the message counts moves from 1, since i = 5 gives 5 / 2
      // - 1 = 1.
      if (!OnGrid(at.column, at.row))
        throw SourceError(file, line, "the way leaves the grid in move " + std::to_string(i / 2 - 1));
    }
  }
  // The last point keeps the arriving direction, so the unit shows no odd turn there.
  points.push_back(at);
  // N moves give N + 1 points, the final one included.
  if (points.size() > size_t(voltline::kMaxSmallCount))
    throw SourceError(file, line, "a way holds at most " + SmallCount() + " waypoints");
  // Copied into the game's own waypoint type so that the game's way check can be run on it with
  // the way number.
  std::vector<voltline::WayPoint> walked;
  for (const Waypoint& p : points) walked.push_back({p.column, p.row, p.direction});
  RefuseIf(file, line, voltline::WayFault(number, walked));
  return points;
}

// Wave `number` (from 1); `queued` counts the units of the level up to it and then with it.
std::vector<Batch> ParseWave(const std::vector<std::string>& t, int number, long long& queued,
                             const std::vector<UnitKind>& units, const std::string& file,
                             int line) {
  // t[0] is "wave", then count/unit pairs; an odd size of at least 3 means at least one complete
  // pair.
  if (t.size() < 3 || t.size() % 2 != 1) throw SourceError(file, line, "expected: wave COUNT UNIT, ...");
  std::vector<Batch> batches;
  for (size_t i = 1; i < t.size(); i += 2) {
    Batch b;
    b.count = ParseWhole(t[i], file, line, voltline::kUnitCount,
                         voltline::OfWave(voltline::kUnitCount.name, number));
    // The kind number is the unit's position in `units` plus one; 0 stays when no name matches.
    for (size_t k = 0; k < units.size(); ++k)
      if (units[k].name == t[i + 1]) b.kind = int(k) + 1;
    if (b.kind == 0) throw SourceError(file, line, "unknown unit: " + t[i + 1]);
    if (b.count < 1) throw SourceError(file, line, "a batch holds at least one unit");
    // `queued` belongs to ParseLevel and keeps growing over all the waves, so the game's level
    // total is checked after every batch.
    queued += b.count;
    RefuseIf(file, line, voltline::LevelUnitsFault(number, queued));
    batches.push_back(b);
  }
  // Checked only after all batches have parsed, so a faulty batch is reported first.
  if (batches.size() > size_t(voltline::kMaxSmallCount))
    throw SourceError(file, line, "a wave holds at most " + SmallCount() + " batches");
  return batches;
}

// Grid characters to tile values; road tiles take the value of the neighbours they join.
void FillTiles(Level& level, const std::vector<std::string>& grid, int firstLine,
               const TileKinds& kinds, const std::string& file) {
  // First pass: every character becomes its group before any value is chosen, because a road
  // tile's value depends on its neighbours' groups.
  std::array<const TileGroup*, kColumns * kRows> groups{};
  for (int row = 0; row < kRows; ++row) {
    const std::string& text = grid[size_t(row)];
    for (size_t i = 0; i < text.size(); ++i) {
      // Column c of a row sits at character 2c + row % 2: even rows use even positions and odd
      // rows odd ones, e.g. row 1, column 0 at position 1; every other position must be a space.
      const bool tilePlace = int(i) % 2 == row % 2 && int(i) < 2 * kColumns;
      if (!tilePlace && text[i] != ' ')
        throw SourceError(file, firstLine + row, "stray character at position " + std::to_string(i + 1));
    }
    for (int column = 0; column < kColumns; ++column) {
      const size_t at = size_t(2 * column + row % 2);
      if (at >= text.size()) throw SourceError(file, firstLine + row, "row is short of 13 tiles");
      const TileGroup* g = kinds.ByChar(text[at]);
      if (!g) throw SourceError(file, firstLine + row, std::string("unknown tile character ") + text[at]);
      groups[size_t(row * kColumns + column)] = g;
    }
  }
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      const TileGroup& g = *groups[size_t(row * kColumns + column)];
      int variant = PositionVariant(column, row, g.Count());
      // Bit d is set when the neighbour in direction d is walkable or off the grid; with four
      // directions that makes the 16 values ParseTileKinds requires of road, e.g. joins in
      // directions 0 and 2 give variant 5.
      if (g.name == "road") {
        variant = 0;
        for (int d = 0; d < 4; ++d) {
          int c = column, r = row;
          DiagonalStep(c, r, d);
          // A road that runs off the grid continues beyond its edge.
          if (!OnGrid(c, r) || groups[size_t(r * kColumns + c)]->walkable) variant |= 1 << d;
        }
      }
      // The game's own check on the final value, reported at the row's source line.
      RefuseIf(file, firstLine + row, voltline::TileValueFault(g.first + variant, column, row));
      level.tiles[size_t(row * kColumns + column)] = uint8_t(g.first + variant);
    }
}

// `wayLines` holds the source line of each way, which a refusal names.
void CheckWaysWalkable(const Level& level, const TileKinds& kinds,
                       const std::array<int, kWaySlots>& wayLines, const std::string& file) {
  // Each stretch is walked tile by tile from one waypoint in its stored direction, both ends
  // included; ParseWay built the next point by exactly these steps, so the loop reaches it and
  // stops.
  for (int w = 0; w < kWaySlots; ++w) {
    const std::vector<Waypoint>& points = level.ways[size_t(w)];
    for (size_t k = 0; k + 1 < points.size(); ++k) {
      int c = points[k].column, r = points[k].row;
      while (true) {
        const TileGroup& g = kinds.ByValue(level.tiles[size_t(r * kColumns + c)]);
        if (!g.walkable) {
          throw SourceError(file, wayLines[size_t(w)],
                            "way " + std::to_string(w) + " crosses tile (" + std::to_string(c) + ", " +
                                std::to_string(r) + "), " + g.name + ", which is not walkable");
        }
        if (c == points[k + 1].column && r == points[k + 1].row) break;
        DiagonalStep(c, r, points[k].direction);
      }
    }
  }
}

}  // namespace

Level ParseLevel(const std::string& text, const std::string& file, const TileKinds& tiles,
                 const std::vector<UnitKind>& units) {
  Level level;
  // Only the grid rows are taken from this read; the lines before "map" are joined and read again
  // with ReadSourceLines' defaults.
  const std::vector<SourceLine> raw = ReadSourceLines(text, false);
  // `mapAt` ends at raw.size() when there is no "map" line.
  size_t mapAt = 0;
  while (mapAt < raw.size() && raw[mapAt].text != "map") ++mapAt;

  // Ways and waves up to the "map" line; without one a grid row is refused as the first line
  // that is none of them.
  std::string header;
  for (size_t i = 0; i < mapAt; ++i) header += raw[i].text + "\n";
  std::array<int, kWaySlots> wayLines{};
  bool anyWay = false;
  long long queued = 0;
  int firstWaveLine = 0;
  for (const SourceLine& line : ReadSourceLines(header)) {
    const std::vector<std::string> t = Tokens(line.text);
    if (t[0] == "way") {
      // A missing number becomes -1 and is refused by the same check as a number out of range or
      // used twice.
      const int nr = t.size() > 1 ? ParseInt(t[1], file, line.number, "way number") : -1;
      if (nr < 0 || nr >= kWaySlots || !level.ways[size_t(nr)].empty())
        throw SourceError(file, line.number, "way numbers are 0 to 9, each used once");
      level.ways[size_t(nr)] = ParseWay(t, nr, file, line.number);
      wayLines[size_t(nr)] = line.number;
      anyWay = true;
    } else if (t[0] == "wave") {
      if (level.waves.empty()) firstWaveLine = line.number;
      // Checked before the wave is parsed, so the extra wave is named without its batches being
      // read.
      if (level.waves.size() == size_t(voltline::kMaxSmallCount)) {
        throw SourceError(file, line.number, "wave " + std::to_string(level.waves.size() + 1) +
                                                 " is one too many: a level holds at most " + SmallCount() +
                                                 " waves");
      }
      level.waves.push_back(
          ParseWave(t, int(level.waves.size()) + 1, queued, units, file, line.number));
    } else {
      throw SourceError(file, line.number, "expected way, wave or the \"map\" line that starts the grid");
    }
  }
  // Reported at the last line that is not empty, where the grid should have followed.
  if (mapAt == raw.size()) {
    size_t last = raw.size() - 1;
    while (last > 0 && raw[last].text.empty()) --last;
    throw SourceError(file, raw[last].number, "the level ends without its \"map\" line and grid");
  }
  const int mapLine = raw[mapAt].number;
  // The game's refusal of waves without a way comes before the check for no waves at all.
  RefuseIf(file, firstWaveLine, voltline::NoWayFault(!level.waves.empty(), anyWay));
  if (level.waves.empty())
    throw SourceError(file, mapLine, "no wave before the map: a level needs 1 to " + SmallCount() + " waves");

  std::vector<std::string> grid;
  for (size_t i = mapAt + 1; i < raw.size(); ++i) grid.push_back(raw[i].text);
  while (!grid.empty() && grid.back().empty()) grid.pop_back();
  if (grid.size() != size_t(kRows)) throw SourceError(file, mapLine, "the map has 50 rows");
  FillTiles(level, grid, mapLine + 1, tiles, file);
  // Outside every tile the game picks tile (0, 0): no tower may go there.
  if (tiles.ByValue(level.tiles[0]).buildable)
    throw SourceError(file, mapLine + 1, "tile (0, 0) must not be buildable");
  // Runs after FillTiles because walkability is read back from the chosen tile values.
  CheckWaysWalkable(level, tiles, wayLines, file);
  return level;
}

std::string MapFile(const Level& level) {
  // The tile bytes come first; then every way slot writes its point count, 0 for an unused way,
  // and three bytes per point.
  std::string out(level.tiles.begin(), level.tiles.end());
  for (const std::vector<Waypoint>& points : level.ways) {
    out += char(points.size());
    for (const Waypoint& p : points) {
      out += char(p.column);
      out += char(p.row);
      out += char(p.direction);
    }
  }
  return out;
}

std::string WavesFile(const Level& level) {
  // Plain text, one number per line: the wave count, then for each wave its batch count and each
  // batch's count and kind.
  std::string out = std::to_string(level.waves.size()) + "\n";
  for (const std::vector<Batch>& wave : level.waves) {
    out += std::to_string(wave.size()) + "\n";
    for (const Batch& b : wave) out += std::to_string(b.count) + "\n" + std::to_string(b.kind) + "\n";
  }
  return out;
}

}  // namespace voltgen
