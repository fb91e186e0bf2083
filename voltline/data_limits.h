// The limits voltline sets on its data files and the words a value beyond one is refused with.
// The game's loaders check every file against them, and the level generator checks its sources
// against the very same ones, so that it never writes a file the game would refuse.
#pragma once
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace voltline {

// The map: 13 x 50 tiles, each of one of 64 tile values, and ten way slots.
inline constexpr int kMapColumns = 13;
inline constexpr int kMapRows = 50;
inline constexpr int kTileValues = 64;
inline constexpr int kWaySlots = 10;

// The kinds, in the order of their numbers (from 1) in the waves and the panel.
inline constexpr const char* kUnitKindNames[] = {"tank", "robot", "air1", "air2", "air3", "jeep"};
inline constexpr const char* kTowerKindNames[] = {"guntower", "shocktower", "teslatower"};
inline constexpr int kUnitKinds = 6;

// Counts of waves, of batches in a wave and of waypoints on a way are 8-bit fields: the game
// keeps the low 8 bits of what it reads, so a writer must stay at or below this.
inline constexpr int kMaxSmallCount = 255;

// A whole-number field of a data file and the values it may hold.
struct WholeField {
  const char* name;
  int32_t low, high;
};

// Bounds far beyond any real level. They keep every sum the game makes of these numbers within
// 32 bits: money, hit points after a hit, and the range disc of 2 x range pixels.
inline constexpr WholeField kHitpoints{"hit points", 1, 1000000};
inline constexpr WholeField kReward{"reward", 0, 1000000};
inline constexpr WholeField kExtraValue{"extra value", 0, 1000000};
inline constexpr WholeField kPrice{"price", 0, 1000000};
// Beyond the window's diagonal of 1280 pixels every unit on the field is in range.
inline constexpr WholeField kRange{"range", 0, 2000};
inline constexpr WholeField kFireRate{"fire rate", INT32_MIN, INT32_MAX};
// 8-bit fields keep the low 8 bits of a number that must still fit 32 bits as written.
inline constexpr WholeField kFrameCount{"frame count", INT32_MIN, INT32_MAX};
inline constexpr WholeField kAnimationStyle{"animation style", INT32_MIN, INT32_MAX};
inline constexpr WholeField kRotates{"rotates", INT32_MIN, INT32_MAX};
inline constexpr WholeField kTileValue{"tile value", INT32_MIN, INT32_MAX};  // "tile value 5"
inline constexpr WholeField kWaveCount{"wave count", INT32_MIN, INT32_MAX};
inline constexpr WholeField kBatchCount{"batch count", INT32_MIN, INT32_MAX};
inline constexpr WholeField kUnitKind{"unit kind", INT32_MIN, INT32_MAX};
// A batch of no units (or fewer) adds nothing. No real level comes near these bounds; they keep
// a mistyped count from queueing units until memory runs out.
inline constexpr WholeField kUnitCount{"unit count", INT32_MIN, 10000};
inline constexpr long long kMaxUnitsPerLevel = 1000000;

// A unit moves by adding its speed to a 32-bit real position: at 0.00001 it does not move at all,
// and at a few hundredths of a pixel a frame the rounding drifts it past its next waypoint, so
// that it walks on for good. At 0.25 it is well clear of both and crosses the field in a minute.
inline constexpr double kMinSpeed = 0.25;
inline constexpr const char* kSpeed = "speed";

// A field of wave `wave` (from 1): "unit count of wave 3".
inline std::string OfWave(const std::string& field, int wave) {
  return field + " of wave " + std::to_string(wave);
}

// --- the words of a refusal; each check gives "" for a value it accepts ---

// Printable ASCII as it is, other bytes as \xNN, cut after 40 characters.
inline std::string Quote(const std::string& text) {
  constexpr size_t kShown = 40;
  static const char kHex[] = "0123456789ABCDEF";
  std::string quoted = "\"";
  for (size_t i = 0; i < text.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      quoted += char(c);
    } else {
      quoted += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
    }
  }
  if (text.size() > kShown) quoted += "...";
  return quoted + "\"";
}

// A value refused as written: "<field>: "<text>" <why>".
inline std::string FieldFault(const std::string& field, const std::string& text,
                              const std::string& why) {
  return field + ": " + Quote(text) + " " + why;
}

// A whole number against its field's bounds. A number beyond 64 bits is read as the end of the
// range on its side, which lies outside every field's bounds.
inline std::string WholeFault(long long value, const WholeField& field) {
  if (value < field.low) return "is below " + std::to_string(field.low);
  if (value > field.high) return "is above " + std::to_string(field.high);
  return "";
}

// A real number kept in 32 bits, at least `low`.
inline std::string RealFault(double value, double low) {
  char lowText[40];
  std::snprintf(lowText, sizeof lowText, "%.9g", low);
  if (value < low) return std::string("is below ") + lowText;
  if (!(std::fabs(value) <= FLT_MAX)) return "is beyond the range of a real number";
  return "";
}

// The sprites draw frames up to `needed` - 1; a sheet cut into fewer would be read past its end.
inline int UnitFramesNeeded(uint8_t animationStyle) {
  return animationStyle == 0 ? 8 : animationStyle == 1 ? 32 : 0;
}
inline int TowerFramesNeeded(uint8_t rotates) { return rotates == 1 ? 8 : 1; }
inline std::string FramesFault(uint8_t frames, int needed) {
  if (frames >= needed) return "";
  return "sprite sheet has " + std::to_string(frames) + " frames, needs " + std::to_string(needed);
}

// The unit tables hold kinds 1 to 6 only.
inline std::string UnitKindFault(uint8_t kind) {
  return kind >= 1 && kind <= kUnitKinds ? "" : "is not 1 to " + std::to_string(kUnitKinds);
}

// `queued` units of the level up to and with wave `wave`.
inline std::string LevelUnitsFault(int wave, long long queued) {
  if (queued <= kMaxUnitsPerLevel) return "";
  return "wave " + std::to_string(wave) + " brings the level above " +
         std::to_string(kMaxUnitsPerLevel) + " units";
}

// A wave ends only when a spawn along some way finds its queue empty: without a way even an
// empty wave would never end, and the level would hang.
inline std::string NoWayFault(bool waves, bool ways) {
  return waves && !ways ? "waves to send but the map has no way" : "";
}

// The tile kinds and the tileset hold 64 entries.
inline std::string TileValueFault(int value, int column, int row) {
  if (value < kTileValues) return "";
  return "tile value " + std::to_string(value) + " at column " + std::to_string(column) +
         ", row " + std::to_string(row) + " is above " + std::to_string(kTileValues - 1);
}

struct WayPoint {
  int column, row, direction;  // direction 0 up-left, 1 up-right, 2 down-left, 3 down-right
};

// A unit leaves a waypoint along the diagonal of its direction and only stops when it comes
// close to the next one; a next waypoint off that line would send it walking forever.
inline std::string WayFault(int nr, const std::vector<WayPoint>& points) {
  const std::string way = "way " + std::to_string(nr);
  if (points.size() < 2) return way + " has fewer than two waypoints";
  const auto text = [](size_t index, const WayPoint& p) {
    return "waypoint " + std::to_string(index) + " (" + std::to_string(p.column) + ", " +
           std::to_string(p.row) + ")";
  };
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const WayPoint& from = points[i];
    const WayPoint& to = points[i + 1];
    if (from.direction < 0 || from.direction > 3) {
      return way + ", " + text(i, from) + " has direction " + std::to_string(from.direction) +
             ", not 0 to 3";
    }
    // Screen distance of the two tiles: odd rows sit half a tile further right.
    const int dx = (to.column - from.column) * 64 + (to.row % 2 - from.row % 2) * 32;
    const int dy = (to.row - from.row) * 16;
    const int xs = (from.direction % 2) * 2 - 1;
    const int ys = (from.direction / 2) * 2 - 1;
    // A point on the same tile is on the line too: the unit stands on it and turns again.
    if (dx * xs < 0 || dy * ys < 0 || std::abs(dx) != 2 * std::abs(dy)) {
      return way + ", " + text(i + 1, to) + " is not on the diagonal that leaves " + text(i, from);
    }
  }
  return "";
}

}  // namespace voltline
