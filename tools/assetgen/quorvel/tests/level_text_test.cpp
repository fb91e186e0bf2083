// The text form of a level: what parses, and that every mistake names its line.
#include <gtest/gtest.h>

#include "level.h"

namespace quorvel_assets {
namespace {

// Covers a whole comment line, comments after values, a grid row that starts with '#' (kept, since
// comments are not stripped inside the grid) and a field width at the 65535 limit. Fields and
// spots alternate to show that each list keeps file order.
const char* const kGood =
    "# a comment line\n"
    "money 250   # trailing comment\n"
    "first-wave 20\n"
    "between-waves 7\n"
    "grid\n"
    "#.gr\n"
    "....\n"
    "end\n"
    "field 3 6 1 2 4   # jump or turn left\n"
    "spot 3 1          # a turret\n"
    "field 0 0 65535 1 6\n"
    "spot 1 1\n";

// at(column, row) reads the row-major cells: row 0 is "#.gr", row 1 is "....".
TEST(LevelText, ParsesValuesGridAndFieldsInFileOrder) {
  Level level;
  std::string error;
  ASSERT_TRUE(ParseLevel(kGood, level, error)) << error;
  EXPECT_EQ(level.startMoney, 250);
  EXPECT_EQ(level.firstWaveSeconds, 20);
  EXPECT_EQ(level.betweenWavesSeconds, 7);
  ASSERT_EQ(level.columns, 4);
  ASSERT_EQ(level.rows, 2);
  EXPECT_EQ(level.at(0, 0), Cell::Solid);
  EXPECT_EQ(level.at(1, 0), Cell::Air);
  EXPECT_EQ(level.at(2, 0), Cell::Green);
  EXPECT_EQ(level.at(3, 0), Cell::Red);
  EXPECT_EQ(level.at(3, 1), Cell::Air);
  ASSERT_EQ(level.fields.size(), 2u);
  EXPECT_EQ(level.fields[0].left, 3);
  EXPECT_EQ(level.fields[0].top, 6);
  EXPECT_EQ(level.fields[0].width, 1);
  EXPECT_EQ(level.fields[0].height, 2);
  EXPECT_EQ(level.fields[0].command, 4);
  EXPECT_EQ(level.fields[1].width, 65535);
  ASSERT_EQ(level.spots.size(), 2u);
  EXPECT_EQ(level.spots[0].column, 3);
  EXPECT_EQ(level.spots[0].row, 1);
  EXPECT_EQ(level.spots[1].column, 1);
}

// A '\r' goes before every '\n'; both the comment stripper and the grid reader drop a trailing
// '\r', so grid rows still count 4 cells.
TEST(LevelText, AcceptsWindowsLineEnds) {
  std::string crlf;
  for (char c : std::string(kGood)) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  Level level;
  std::string error;
  ASSERT_TRUE(ParseLevel(crlf, level, error)) << error;
  EXPECT_EQ(level.columns, 4);
}

// One case: its test name, the whole level text and the exact error it must produce.
struct BadText {
  const char* name;
  const char* text;
  const char* error;
};

class LevelTextMistakes : public ::testing::TestWithParam<BadText> {};

// The error is compared as a whole string, so both the line number and the wording must match.
TEST_P(LevelTextMistakes, AreRefusedWithTheirLine) {
  Level level;
  std::string error;
  EXPECT_FALSE(ParseLevel(GetParam().text, level, error));
  EXPECT_EQ(error, GetParam().error);
}


INSTANTIATE_TEST_SUITE_P(
    Cases, LevelTextMistakes,
    ::testing::Values(
        BadText{"RaggedRow", "money 100\nfirst-wave 1\nbetween-waves 1\ngrid\n###\n##\nend\nfield 0 0 1 1 2\n",
                "line 6: row of 2 cells, expected 3"},
        BadText{"UnknownCell", "money 100\nfirst-wave 1\nbetween-waves 1\ngrid\n#x#\nend\nfield 0 0 1 1 2\n",
                "line 5: unknown cell 'x'"},
        BadText{"GridWithoutEnd", "money 100\nfirst-wave 1\nbetween-waves 1\ngrid\n###\n", "line 6: grid without end"},
        BadText{"NoGrid", "money 100\nfirst-wave 1\nbetween-waves 1\nfield 0 0 1 1 2\n", "line 5: no grid"},
        BadText{"CommandOutOfRange", "grid\n#\nend\nfield 0 0 1 1 7\n", "line 4: command must be 1..6"},
        BadText{"FieldMissingANumber", "grid\n#\nend\nfield 0 0 1 2\n",
                "line 4: field needs left top width height command"},
        BadText{"FieldWithJunk", "grid\n#\nend\nfield 0 0 1 2 3 x\n",
                "line 4: field needs left top width height command"},
        BadText{"SpotWithOneNumber", "grid\n#\nend\nspot 4\n", "line 4: spot needs a column and a row"},
        BadText{"SpotOffTheMap", "grid\n#\nend\nspot -1 2\n", "line 4: spot needs a column and a row"},
        BadText{"MoneyBeyond32Bits", "money 4294967396\n",
                "line 1: money needs one number -2147483648..2147483647"},
        BadText{"MoneyBelow32Bits", "money -2147483649\n",
                "line 1: money needs one number -2147483648..2147483647"},
        BadText{"CountdownTooLong", "first-wave 70000\n", "line 1: first-wave needs seconds 0..65535"},
        BadText{"UnknownKey", "lives 15\n", "line 1: unknown key 'lives'"},
        BadText{"NoField", "money 100\nfirst-wave 1\nbetween-waves 1\ngrid\n#\nend\n", "line 7: no command field"},
        BadText{"NoMoney", "first-wave 1\nbetween-waves 1\ngrid\n#\nend\nfield 0 0 1 1 1\n",
                "line 7: money, first-wave and between-waves are all needed"}),
    [](const ::testing::TestParamInfo<BadText>& info) { return info.param.name; });

}  // namespace
}  // namespace quorvel_assets
