// Every limit of the data files run through the level generator and the game alike: at the
// limit the generator writes the file and the game loads it; beyond it both refuse in the same
// words, the generator naming the source file and line, the game the data file.
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "assetgen.h"
#include "fixture.h"
#include "game_map.h"
#include "globals.h"
#include "kind_tables.h"
#include "level_source.h"
#include "source_text.h"
#include "units.h"

namespace {

enum class Source { kUnits, kTowers, kWaves };

struct Limit {
  const char* name;
  Source source;
  // Kinds: the field's column in the first kind's source line, which is also its line in the
  // kind's data file. Waves: the wave lines of the level source with "{}" for the field, whose
  // line in waves.txt is the second from the end.
  int column;
  const char* waves;
  const char* at;      // the field at the limit; nullptr where the generator's own rules refuse it
  const char* beyond;  // the field beyond the limit
  const char* says;    // the words of both refusals
};

void PrintTo(const Limit& limit, std::ostream* out) { *out << limit.name; }

std::string Replaced(std::string text, const std::string& what, const std::string& by) {
  return text.replace(text.find(what), what.size(), by);
}

// Ten batches of 10000 robots; the lines of nine such waves.
const std::string kFullWave = [] {
  std::string wave = "wave 10000 robot";
  for (int b = 1; b < 10; ++b) wave += ", 10000 robot";
  return wave;
}();
const std::string kNineFullWaves = [] {
  std::string waves;
  for (int w = 0; w < 9; ++w) waves += kFullWave + "\n";
  return waves;
}();
// 999999 units, so that one more is the limit.
const std::string kLevelAlmostFull =
    kNineFullWaves + Replaced(kFullWave, "10000 robot", "9999 robot") + "\nwave {} robot\n";

const std::vector<Limit>& Limits() {
  static const std::vector<Limit> limits = {
      {"FramesOfAnAnimatedUnit", Source::kUnits, 2, nullptr, "32", "31",
       "sprite sheet has 31 frames, needs 32"},
      {"FrameCountBeyond32Bits", Source::kUnits, 2, nullptr, nullptr, "4294967328",
       "frame count: \"4294967328\" is above 2147483647"},
      {"AnimationStyleBeyond32Bits", Source::kUnits, 3, nullptr, nullptr, "-4294967295",
       "animation style: \"-4294967295\" is below -2147483648"},
      {"Speed", Source::kUnits, 4, nullptr, "0.25", "0.2499", "speed: \"0.2499\" is below 0.25"},
      {"SpeedBeyondRealNumbers", Source::kUnits, 4, nullptr, nullptr, "1e39",
       "speed: \"1e39\" is beyond the range of a real number"},
      {"HitPoints", Source::kUnits, 5, nullptr, "1000000", "1000001",
       "hit points: \"1000001\" is above 1000000"},
      {"HitPointsWrappingToOne", Source::kUnits, 5, nullptr, nullptr, "4294967297",
       "hit points: \"4294967297\" is above 1000000"},
      {"NoHitPoints", Source::kUnits, 5, nullptr, "1", "0", "hit points: \"0\" is below 1"},
      {"Reward", Source::kUnits, 6, nullptr, "1000000", "1000001",
       "reward: \"1000001\" is above 1000000"},
      {"NegativeReward", Source::kUnits, 6, nullptr, "0", "-1", "reward: \"-1\" is below 0"},
      {"FramesOfARotatingTower", Source::kTowers, 2, nullptr, "8", "7",
       "sprite sheet has 7 frames, needs 8"},
      {"RotatesBeyond32Bits", Source::kTowers, 3, nullptr, nullptr, "4294967297",
       "rotates: \"4294967297\" is above 2147483647"},
      {"Range", Source::kTowers, 4, nullptr, "2000", "2001", "range: \"2001\" is above 2000"},
      {"NegativeRange", Source::kTowers, 4, nullptr, nullptr, "-1", "range: \"-1\" is below 0"},
      {"FireRateBeyond32Bits", Source::kTowers, 5, nullptr, "2147483647", "2147483648",
       "fire rate: \"2147483648\" is above 2147483647"},
      {"ExtraValue", Source::kTowers, 6, nullptr, "1000000", "1000001",
       "extra value: \"1000001\" is above 1000000"},
      {"NegativeExtraValue", Source::kTowers, 6, nullptr, nullptr, "-10",
       "extra value: \"-10\" is below 0"},
      {"Price", Source::kTowers, 7, nullptr, "1000000", "1000001",
       "price: \"1000001\" is above 1000000"},
      {"NegativePrice", Source::kTowers, 7, nullptr, nullptr, "-50", "price: \"-50\" is below 0"},
      {"UnitsInABatch", Source::kWaves, 0, "wave 2 tank\nwave 3 jeep, {} robot\n", "10000", "10001",
       "unit count of wave 2: \"10001\" is above 10000"},
      {"UnitsInABatchBeyond64Bits", Source::kWaves, 0, "wave {} robot\n", nullptr,
       "99999999999999999999999", "unit count of wave 1: \"99999999999999999999999\" is above 10000"},
      {"UnitsInALevel", Source::kWaves, 0, kLevelAlmostFull.c_str(), "1", "2",
       "wave 11 brings the level above 1000000 units"},
  };
  return limits;
}

std::vector<Limit> LimitsWithAnEnd() {
  std::vector<Limit> limits;
  for (const Limit& limit : Limits())
    if (limit.at) limits.push_back(limit);
  return limits;
}

std::string SourceFile(Source source) {
  return source == Source::kUnits ? "unitkinds.txt" : source == Source::kTowers ? "towerkinds.txt"
                                                                                : "levels/map1.txt";
}

std::string ShippedSource(const std::string& name) {
  return assetgen::ReadFile(std::string(VOLTLINE_DATA_DIR) + "/" + name);
}

int LineOf(const std::string& text, size_t at) {
  return 1 + int(std::count(text.begin(), text.begin() + long(at), '\n'));
}

// The shipped source with `value` in the limit's field; `line` is the field's source line.
std::string SourceWith(const Limit& limit, const std::string& value, int& line) {
  std::string source = ShippedSource(SourceFile(limit.source));
  if (limit.source == Source::kWaves) {
    // The shipped waves give way to the limit's.
    std::string waves = limit.waves;
    const size_t first = source.find("\nwave ") + 1;
    size_t end = first;
    while (source.compare(end, 5, "wave ") == 0) end = source.find('\n', end) + 1;
    line = LineOf(source, first) + LineOf(waves, waves.find("{}")) - 1;
    return source.replace(first, end - first, Replaced(waves, "{}", value));
  }
  const size_t first = source.find('\n', source.rfind("\n# name") + 1) + 1;
  const size_t end = source.find('\n', first);
  std::vector<std::string> fields = voltgen::Tokens(source.substr(first, end - first));
  fields[size_t(limit.column)] = value;
  std::string text;
  for (const std::string& f : fields) text += f + " ";
  line = LineOf(source, first);
  return source.replace(first, end - first, text);
}

// The field as shipped, for limits without an end that the generator writes.
std::string ShippedField(const Limit& limit) {
  if (limit.source == Source::kWaves) return "1";
  const std::string source = ShippedSource(SourceFile(limit.source));
  const size_t first = source.find('\n', source.rfind("\n# name") + 1) + 1;
  return voltgen::Tokens(source.substr(first, source.find('\n', first) - first))[size_t(limit.column)];
}

// What the generator writes of the source for the game (its first kind, or the level's waves);
// throws the generator's refusal.
std::string Generate(const Limit& limit, const std::string& source) {
  using namespace voltgen;
  const std::string file = SourceFile(limit.source);
  switch (limit.source) {
    case Source::kUnits:
      return UnitFile(ParseUnitKinds(source, file).front());
    case Source::kTowers:
      return TowerFile(ParseTowerKinds(source, file).front());
    case Source::kWaves:
      break;
  }
  const TileKinds tiles = ParseTileKinds(ShippedSource("tilekinds.txt"), "tilekinds.txt");
  const std::vector<UnitKind> units = ParseUnitKinds(ShippedSource("unitkinds.txt"), "unitkinds.txt");
  return WavesFile(ParseLevel(source, file, tiles, units));
}

std::string DataFile(Source source) {
  return source == Source::kUnits ? "data/tank.txt" : source == Source::kTowers ? "data/guntower.txt"
                                                                                : "level/map1/waves.txt";
}

// `text` with its line `number` (from 1; from the end if negative) replaced.
std::string WithLine(const std::string& text, int number, const std::string& value) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  lines[size_t(number > 0 ? number - 1 : int(lines.size()) + number)] = value;
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// Writes the data file into the game folder and loads it as the game does.
void GameLoads(const Limit& limit, const vltest::GameFolder& folder, const std::string& data) {
  folder.Write(DataFile(limit.source), data);
  if (limit.source == Source::kWaves) {
    vltest::StartHeadless();
    vltest::StartLevelFromMenu(1);
    return;
  }
  voltline::CreateGlobals();
  if (limit.source == Source::kUnits) {
    voltline::LoadUnitType("tank", 1);
  } else {
    voltline::LoadTowerType("guntower", 1);
  }
}

class DataLimit : public ::testing::TestWithParam<Limit> {};

TEST_P(DataLimit, BeyondItTheGeneratorAndTheGameRefuseInTheSameWords) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Limit& limit = GetParam();
  int line = 0;
  const std::string source = SourceWith(limit, limit.beyond, line);
  try {
    Generate(limit, source);
    ADD_FAILURE() << "the generator accepted " << limit.beyond;
  } catch (const voltgen::SourceError& e) {
    EXPECT_EQ(std::string(e.what()),
              SourceFile(limit.source) + ":" + std::to_string(line) + ": " + limit.says);
  }
  // The file the generator would have written, as at the limit but with the field beyond it.
  int atLine = 0;
  const std::string written =
      Generate(limit, SourceWith(limit, limit.at ? limit.at : ShippedField(limit), atLine));
  const std::string data =
      WithLine(written, limit.source == Source::kWaves ? -2 : limit.column, limit.beyond);
  EXPECT_EXIT(
      {
        vltest::GameFolder folder;
        GameLoads(limit, folder, data);
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), vltest::LastLineSaying(DataFile(limit.source), limit.says));
}

class DataLimitEnd : public DataLimit {};

TEST_P(DataLimitEnd, AtItTheGeneratorWritesWhatTheGameLoads) {
  const Limit& limit = GetParam();
  int line = 0;
  std::string written;
  ASSERT_NO_THROW(written = Generate(limit, SourceWith(limit, limit.at, line)));
  vltest::GameFolder folder;
  GameLoads(limit, folder, written);
  if (limit.source == Source::kWaves) {
    // Every unit the generator wrote is queued.
    size_t units = 0, written_units = 0;
    for (const auto& wave : voltline::Globals.CurrentMap->Waves) units += wave->Units.Count();
    const voltgen::Level level = [&] {
      const auto tiles = voltgen::ParseTileKinds(ShippedSource("tilekinds.txt"), "tiles");
      const auto kinds = voltgen::ParseUnitKinds(ShippedSource("unitkinds.txt"), "units");
      return voltgen::ParseLevel(SourceWith(limit, limit.at, line), "level", tiles, kinds);
    }();
    for (const auto& wave : level.waves)
      for (const voltgen::Batch& batch : wave) written_units += size_t(batch.count);
    EXPECT_EQ(units, written_units);
  }
}

// A level whose waves have no way to walk: the generator refuses it at its first wave, the game
// refuses the map without ways and the waves the generator would have written, in the same words.
TEST(DataLimits, WavesWithoutAWayAreRefusedByBothInTheSameWords) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Limit waves{"NoWay", Source::kWaves, 0, "wave {} robot\n", "1", "1", ""};
  int line = 0;
  const std::string withWay = SourceWith(waves, "1", line);
  // The shipped map1 has one way, on the line before its waves.
  const size_t way = withWay.find("\nway ") + 1;
  const std::string source = withWay.substr(0, way) + withWay.substr(withWay.find('\n', way) + 1);
  const std::string says = "waves to send but the map has no way";
  try {
    Generate(waves, source);
    ADD_FAILURE() << "the generator accepted a level without a way";
  } catch (const voltgen::SourceError& e) {
    EXPECT_EQ(std::string(e.what()), "levels/map1.txt:" + std::to_string(line - 1) + ": " + says);
  }
  const std::string written = Generate(waves, withWay);
  EXPECT_EXIT(
      {
        vltest::GameFolder folder;
        vltest::Level level = vltest::DefaultLevel();
        for (auto& points : level.ways) points.clear();
        level.waves = written;
        folder.WriteLevel("map1", level);
        vltest::StartHeadless();
        vltest::StartLevelFromMenu(1);
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), vltest::LastLineSaying("level/map1/waves.txt", says));
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Limits, DataLimit, ::testing::ValuesIn(Limits()),
                         [](const ::testing::TestParamInfo<Limit>& info) {
                           return std::string(info.param.name);
                         });
INSTANTIATE_TEST_SUITE_P(Limits, DataLimitEnd, ::testing::ValuesIn(LimitsWithAnEnd()),
                         [](const ::testing::TestParamInfo<Limit>& info) {
                           return std::string(info.param.name);
                         });
