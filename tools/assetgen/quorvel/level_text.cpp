// The text form of a level:
//   # comment (also after a value)
//   money 250                 start money
//   first-wave 20             seconds before the first wave
//   between-waves 12          seconds between two waves
//   grid                      then one line per row of cells, all equally long:
//   ####....gr                  '#' solid, '.' air, 'g' green, 'r' red
//   end
//   field L T W H C           command field: left, top, width, height in cells, command 1..6
//   spot C R                  a turret spot: column and row of a cell (best first)
#include <cstdint>
#include <sstream>

#include "level.h"

namespace quorvel_assets {

namespace {

std::string StripComment(const std::string& line) {
  std::string s = line.substr(0, line.find('#'));
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
  return s;
}

bool CellOf(char c, Cell& cell) {
  switch (c) {
    case '#': cell = Cell::Solid; return true;
    case '.': cell = Cell::Air; return true;
    case 'g': cell = Cell::Green; return true;
    case 'r': cell = Cell::Red; return true;
    default: return false;
  }
}

// Reads exactly `count` integers and nothing else.
bool ReadInts(std::istringstream& in, std::vector<long>& out, size_t count) {
  out.clear();
  long v;
  while (in >> v) out.push_back(v);
  return in.eof() && out.size() == count;
}

}  // namespace

bool ParseLevel(const std::string& text, Level& level, std::string& error) {
  level = Level{};
  std::istringstream lines(text);
  std::string raw;
  int number = 0;
  bool inGrid = false, gridDone = false, haveMoney = false, haveFirst = false, haveBetween = false;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(number) + ": " + what;
    return false;
  };
  while (std::getline(lines, raw)) {
    ++number;
    if (inGrid) {
      // Grid rows contain '#', so comments are not stripped inside the grid.
      std::string row = raw;
      while (!row.empty() && (row.back() == '\r' || row.back() == ' ')) row.pop_back();
      if (row == "end") {
        if (level.rows == 0) return fail("empty grid");
        inGrid = false;
        gridDone = true;
        continue;
      }
      if (level.rows == 0) level.columns = int(row.size());
      if (int(row.size()) != level.columns)
        return fail("row of " + std::to_string(row.size()) + " cells, expected " + std::to_string(level.columns));
      for (char c : row) {
        Cell cell;
        if (!CellOf(c, cell)) return fail(std::string("unknown cell '") + c + "'");
        level.cells.push_back(cell);
      }
      ++level.rows;
      continue;
    }
    const std::string line = StripComment(raw);
    std::istringstream in(line);
    std::string key;
    if (!(in >> key)) continue;
    std::vector<long> v;
    if (key == "grid") {
      if (gridDone) return fail("second grid");
      inGrid = true;
    } else if (key == "money") {
      if (!ReadInts(in, v, 1) || v[0] < INT32_MIN || v[0] > INT32_MAX)
        return fail("money needs one number -2147483648..2147483647");
      level.startMoney = int32_t(v[0]);
      haveMoney = true;
    } else if (key == "first-wave" || key == "between-waves") {
      if (!ReadInts(in, v, 1) || v[0] < 0 || v[0] > 65535) return fail(key + " needs seconds 0..65535");
      (key == "first-wave" ? level.firstWaveSeconds : level.betweenWavesSeconds) = int(v[0]);
      (key == "first-wave" ? haveFirst : haveBetween) = true;
    } else if (key == "field") {
      if (!ReadInts(in, v, 5)) return fail("field needs left top width height command");
      for (int i = 0; i < 4; ++i)
        if (v[i] < 0 || v[i] > 65535) return fail("field edges must be 0..65535");
      if (v[4] < 1 || v[4] > 6) return fail("command must be 1..6");
      level.fields.push_back({int(v[0]), int(v[1]), int(v[2]), int(v[3]), int(v[4])});
    } else if (key == "spot") {
      if (!ReadInts(in, v, 2) || v[0] < 0 || v[1] < 0 || v[0] > 65535 || v[1] > 65535)
        return fail("spot needs a column and a row");
      level.spots.push_back({int(v[0]), int(v[1])});
    } else {
      return fail("unknown key '" + key + "'");
    }
  }
  ++number;
  if (inGrid) return fail("grid without end");
  if (!gridDone) return fail("no grid");
  if (!haveMoney || !haveFirst || !haveBetween) return fail("money, first-wave and between-waves are all needed");
  if (level.fields.empty()) return fail("no command field");
  return true;
}

}  // namespace quorvel_assets
