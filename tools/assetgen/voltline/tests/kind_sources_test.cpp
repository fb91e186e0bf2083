// The kind sources are refused where the game would refuse the kind files made from them, with
// the line and the field named in the game's words, and whole numbers are never wrapped into
// range.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "assetgen.h"
#include "kind_tables.h"
#include "source_text.h"

namespace voltgen {
namespace {

// Reads the shipped source straight from the data folder; the tests edit only the returned string.
std::string Source(const std::string& name) {
  return assetgen::ReadFile(std::string(VOLTLINE_DATA_DIR) + "/" + name);
}

// The shipped source with the field at `column` of its first kind replaced by `value`.
std::string WithField(const std::string& source, int column, const std::string& value) {
  // The first kind is on the line after the last "# name" header line; `first` is where it starts
  // and `end` is its newline.
  const size_t first = source.find('\n', source.rfind("\n# name") + 1) + 1;
  const size_t end = source.find('\n', first);
  std::vector<std::string> fields = Tokens(source.substr(first, end - first));
  // Columns count from 0 over the whitespace-separated fields; as the cases below show, 4 is speed
  // for units and range for towers.
  fields[static_cast<size_t>(column)] = value;
  std::string line;
  // The fields are joined back with single spaces, so the chosen field is the only one whose value
  // changes.
  for (const std::string& f : fields) line += f + " ";
  return source.substr(0, first) + line + source.substr(end);
}

struct BadKind {
  const char* name;
  bool tower;
  int column;
  const char* value;
  const char* message;
};

void PrintTo(const BadKind& bad, std::ostream* out) { *out << bad.name; }

class RefusedKind : public testing::TestWithParam<BadKind> {};

TEST_P(RefusedKind, NamesTheFault) {
  const BadKind& bad = GetParam();
  const std::string source = Source(bad.tower ? "towerkinds.txt" : "unitkinds.txt");
  try {
    if (bad.tower) {
      ParseTowerKinds(WithField(source, bad.column, bad.value), "towers");
    } else {
      ParseUnitKinds(WithField(source, bad.column, bad.value), "units");
    }
    // FAIL returns from the test, so this line is reached only when the parse accepted the value.
    FAIL() << "accepted " << bad.value;
  } catch (const SourceError& e) {
    // Only part of the message is matched: the error text must contain the expected words.
    EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << e.what();
  }
}

// 4294967297 is 2^32 + 1 and 4294967397 is 2^32 + 101; read into 32 bits they would wrap to 1 and
// 101, inside the bounds, so these cases check that they are refused as too large.
INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedKind,
    testing::Values(BadKind{"TooSlow", false, 4, "0.2", "speed: \"0.2\" is below 0.25"},
                    BadKind{"TooFast", false, 4, "3", "speed must be at most 2.96"},
                    BadKind{"NotANumberSpeed", false, 4, "nan", "speed is not a number"},
                    BadKind{"HitpointsAboveTheBound", false, 5, "1000001", "hit points: \"1000001\" is above 1000000"},
                    BadKind{"RewardAboveTheBound", false, 6, "2000000000", "reward: \"2000000000\" is above 1000000"},
                    BadKind{"RewardBeyond32Bits", false, 6, "4294967297", "reward: \"4294967297\" is above 1000000"},
                    BadKind{"RangeAboveTheBound", true, 4, "2001", "range: \"2001\" is above 2000"},
                    BadKind{"ExtraAboveTheBound", true, 6, "1000001", "extra value: \"1000001\" is above 1000000"},
                    BadKind{"PriceAboveTheBound", true, 7, "1000001", "price: \"1000001\" is above 1000000"},
                    BadKind{"PriceBeyond32Bits", true, 7, "4294967397", "price: \"4294967397\" is above 1000000"}),
    [](const testing::TestParamInfo<BadKind>& info) { return std::string(info.param.name); });

// Each bound is inclusive: the exact limits that the refusals above pass by one are accepted.
TEST(KindSources, TheBoundsThemselvesAreAccepted) {
  const std::string units = Source("unitkinds.txt"), towers = Source("towerkinds.txt");
  EXPECT_NO_THROW(ParseUnitKinds(WithField(units, 4, "0.25"), "units"));
  // Two fields of the same kind line are replaced in turn, since WithField rebuilds the line on
  // each call.
  EXPECT_NO_THROW(ParseUnitKinds(WithField(WithField(units, 5, "1000000"), 6, "1000000"), "units"));
  EXPECT_NO_THROW(ParseTowerKinds(WithField(towers, 4, "2000"), "towers"));
  EXPECT_NO_THROW(ParseTowerKinds(WithField(WithField(towers, 6, "1000000"), 7, "1000000"), "towers"));
}

}  // namespace
}  // namespace voltgen
