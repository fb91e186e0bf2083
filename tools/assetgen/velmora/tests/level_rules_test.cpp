// The rules a level keeps before the generator ships it, the strict data-file reader and the map
// text; and the shipped levels keep them all.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "groups.h"
#include "level_rules.h"

namespace velgen {
namespace {

// A 7 by 6 map whose way runs down column 3 but is broken by maze fields in rows 2 and 3, so a
// route from top to bottom must cross them.
const std::string MAP =
    "..o#o..\n"
    "..o#o..\n"
    ".o+++o.\n"
    ".o+++o.\n"
    "..o#o..\n"
    "...#...\n";
// The kind's picture must be one that EnemyPictureFiles lists, or every level using KINDS fails
// with "no picture".
const std::string KINDS =
    "<enemy name=\"Grub\" image=\"res/enemy_grub.png\" color=\"$FF8A5A2A\" credits=\"3\" hp=\"40\" "
    "speed=\"0.0012\"/>\n";
// x is the column and y the row: the path goes from the way at the top of column 3 to the way at
// its bottom.
const std::string PATH = "\t<path name=\"way\" startx=\"3\" starty=\"0\" endx=\"3\" endy=\"5\"/>\n";
const std::string WAVE =
    "\t<wave displayname=\"Grubs\" credits=\"20\">\n"
    "\t\t<spawn enemy=\"Grub\" path=\"way\" amount=\"6\" startms=\"0\" msbetween=\"1500\"/>\n"
    "\t</wave>\n";
// The map picture level/test.png maps to the source level/test.txt, which Files holds.
const std::string HEAD =
    "<level map=\"level/test.png\" startcredits=\"200\" leftthroughtoleranceabsolute=\"10\">\n";
const std::string INCLUDE = "\t<include path=\"level/kinds.xml\"/>\n";

std::string Level(const std::string& content, const std::string& head = HEAD) {
  return head + content + "</level>\n";
}

// A data folder in memory.
struct Files {
  // Keys are the paths the level names, relative to the data folder, the same paths CheckLevel
  // asks readFile for.
  std::map<std::string, std::string> files = {
      {"level/test.txt", MAP}, {"level/kinds.xml", KINDS}};
  LevelSources sources() const {
    LevelSources s;
    // The reader captures this, so the returned sources are valid only while this Files lives; it
    // looks up files at call time, so later edits are seen.
    s.readFile = [this](const std::string& path, std::string& text) {
      const auto it = files.find(path);
      if (it == files.end()) return false;
      text = it->second;
      return true;
    };
    s.pictures = EnemyPictureFiles();
    return s;
  }
  std::string check(const std::string& level) {
    // The level is always stored as level/test.xml, the path that the self-include case names.
    files["level/test.xml"] = level;
    return CheckLevel("level/test.xml", sources());
  }
};

TEST(VelmoraLevelRules, AGoodLevelPasses) {
  Files files;
  EXPECT_EQ(files.check(Level(INCLUDE + PATH + WAVE)), "");
  // Attributes over several lines, and a relative limit alone, are fine.
  EXPECT_EQ(files.check(Level(INCLUDE + PATH + WAVE,
                              "<level map=\"level/test.png\"\n  startcredits=\"0\"\n"
                              "  leftthroughtolerancerelative=\"0.2\">\n")),
            "");
  // Every bound the game sets, reached: the slowest kind, the latest start, the longest pause, a
  // full wave, a full level.
  files.files["level/kinds.xml"] =
      "<enemy name=\"Grub\" image=\"res/enemy_grub.png\" color=\"$FF8A5A2A\" credits=\"3\" "
      "hp=\"40\" speed=\"0.0001\"/>\n";
  // Ten waves of 4999 + 1 enemies make exactly 5000 per wave and 50000 in the level, together with
  // the largest startms, 600000, the largest msbetween, 60000, and the smallest speed, 0.0001.
  std::string waves;
  for (int i = 0; i < 10; ++i) {
    waves += "<wave displayname=\"W\" credits=\"1\"><spawn enemy=\"Grub\" path=\"way\" "
             "amount=\"4999\" startms=\"600000\" msbetween=\"60000\"/><spawn enemy=\"Grub\" "
             "path=\"way\" amount=\"1\" startms=\"0\" msbetween=\"1\"/></wave>";
  }
  EXPECT_EQ(files.check(Level(INCLUDE + PATH + waves)), "");
}

TEST(VelmoraLevelRules, ALevelBreakingARuleIsRefused) {
  const std::string hpZero =
      "<enemy name=\"Grub\" image=\"res/enemy_grub.png\" color=\"$FF8A5A2A\" credits=\"3\" "
      "hp=\"0\" speed=\"0.0012\"/>\n";
  // Despite its name this kind has a speed of -1, so it serves the negative-speed case.
  const std::string speedZero =
      "<enemy name=\"Grub\" image=\"res/enemy_grub.png\" color=\"$FF8A5A2A\" credits=\"3\" "
      "hp=\"40\" speed=\"-1\"/>\n";
  auto wave = [](const std::string& spawn) {
    return "\t<wave displayname=\"W\" credits=\"1\">\n" + spawn + "\t</wave>\n";
  };
  // A case only replaces level/kinds.xml when it sets kinds; otherwise the good KINDS is used.
  struct Case {
    const char* what;
    std::string level;
    std::string expected;
    std::string kinds = KINDS;
  };
  // Each expected text needs only to occur somewhere in the message. The cases also show that
  // definitions are read in order: a path or an included kind that comes after the wave using it
  // is unknown.
  const std::vector<Case> cases = {
      {"a path starting on ground",
       Level(INCLUDE + "<path name=\"way\" startx=\"0\" starty=\"0\" endx=\"3\" endy=\"5\"/>" + WAVE),
       "does not start on a way"},
      {"a path ending on a maze field",
       Level(INCLUDE + "<path name=\"way\" startx=\"3\" starty=\"0\" endx=\"3\" endy=\"2\"/>" + WAVE),
       "does not end on a way"},
      {"a path ending outside the map",
       Level(INCLUDE + "<path name=\"way\" startx=\"3\" starty=\"0\" endx=\"3\" endy=\"9\"/>" + WAVE),
       "does not end on a way"},
      {"an unknown kind in a spawn",
       Level(INCLUDE + PATH +
             wave("<spawn enemy=\"Grubb\" path=\"way\" amount=\"1\" startms=\"0\" msbetween=\"500\"/>")),
       "unknown enemy kind \"Grubb\""},
      {"an unknown path in a spawn",
       Level(INCLUDE + PATH +
             wave("<spawn enemy=\"Grub\" path=\"road\" amount=\"1\" startms=\"0\" msbetween=\"500\"/>")),
       "unknown path \"road\""},
      {"a path defined after its wave", Level(INCLUDE + WAVE + PATH), "unknown path \"way\""},
      {"a kind included after its wave", Level(PATH + WAVE + INCLUDE), "unknown enemy kind"},
      {"hp of 0", Level(INCLUDE + PATH + WAVE), "hp must be above 0", hpZero},
      {"a negative speed", Level(INCLUDE + PATH + WAVE), "speed must be at least 0.0001", speedZero},
      {"a speed too small to arrive", Level(INCLUDE + PATH + WAVE), "speed must be at least 0.0001",
       "<enemy name=\"Grub\" image=\"res/enemy_grub.png\" color=\"$FF8A5A2A\" credits=\"3\" "
       "hp=\"40\" speed=\"0.0000999\"/>\n"},
      {"msbetween 0",
       Level(INCLUDE + PATH +
             wave("<spawn enemy=\"Grub\" path=\"way\" amount=\"1\" startms=\"0\" msbetween=\"0\"/>")),
       "msbetween"},
      {"msbetween with a fraction",
       Level(INCLUDE + PATH +
             wave("<spawn enemy=\"Grub\" path=\"way\" amount=\"1\" startms=\"0\" msbetween=\"0.5\"/>")),
       "msbetween"},
      {"no wave", Level(INCLUDE + PATH), "no wave"},
      {"no leak limit",
       Level(INCLUDE + PATH + WAVE, "<level map=\"level/test.png\" startcredits=\"200\">\n"),
       "no leak limit"},
      {"a leak limit of 0",
       Level(INCLUDE + PATH + WAVE,
             "<level map=\"level/test.png\" startcredits=\"1\" leftthroughtoleranceabsolute=\"0\">\n"),
       "leftthroughtoleranceabsolute"},
      {"a typo in an attribute",
       Level(INCLUDE + PATH +
             wave("<spawn enemy=\"Grub\" path=\"way\" amount=\"1\" startms=\"0\" msbetwen=\"500\"/>")),
       "unknown attribute \"msbetwen\""},
      {"a typo in an element", Level(INCLUDE + PATH + WAVE + "<wav displayname=\"x\"/>\n"),
       "unknown element \"wav\""},
      {"a picture nobody makes", Level(INCLUDE + PATH + WAVE), "no picture",
       "<enemy name=\"Grub\" image=\"res/grub.png\" color=\"$FF8A5A2A\" credits=\"3\" hp=\"4\" "
       "speed=\"1\"/>\n"},
      {"an include of itself", Level("<include path=\"level/test.xml\"/>" + PATH + WAVE),
       "includes itself"},
      {"a missing include", Level("<include path=\"level/none.xml\"/>" + PATH + WAVE),
       "cannot read level/none.xml"},
      {"an absolute map",
       Level(INCLUDE + PATH + WAVE,
             "<level map=\"/tmp/test.png\" startcredits=\"1\" leftthroughtoleranceabsolute=\"1\">\n"),
       "relative"},
      {"a comment", Level(INCLUDE + PATH + WAVE + "<!-- later -->\n"), "comments"},
      {"a tab inside a tag", Level(INCLUDE + PATH + WAVE + "<wave\tdisplayname=\"x\"/>\n"), "tab"},
      {"an unclosed level", HEAD + INCLUDE + PATH + WAVE, "never closed"},
      {"a wave name too long for the preview",
       Level(INCLUDE + PATH + "<wave displayname=\"Seventeen letters\" credits=\"1\">" +
             "<spawn enemy=\"Grub\" path=\"way\" amount=\"1\" startms=\"0\" msbetween=\"500\"/></wave>"),
       "1 to 16"},
      {"start credits the game refuses",
       Level(INCLUDE + PATH + WAVE,
             "<level map=\"level/test.png\" startcredits=\"1000001\" "
             "leftthroughtoleranceabsolute=\"1\">\n"),
       "startcredits must be a count up to 1000000"},
      {"a kind paying more than the game takes", Level(INCLUDE + PATH + WAVE),
       "credits must be a count up to 1000000",
       "<enemy name=\"Grub\" image=\"res/enemy_grub.png\" color=\"$FF8A5A2A\" credits=\"1000001\" "
       "hp=\"4\" speed=\"1\"/>\n"},
      {"a wave paying more than the game takes",
       Level(INCLUDE + PATH + "<wave displayname=\"W\" credits=\"1000001\">" +
             "<spawn enemy=\"Grub\" path=\"way\" amount=\"1\" startms=\"0\" msbetween=\"500\"/>" +
             "</wave>"),
       "credits must be a count up to 1000000"},
      {"more enemies than the game takes",
       Level(INCLUDE + PATH + wave("<spawn enemy=\"Grub\" path=\"way\" amount=\"5001\" startms=\"0\" "
                                   "msbetween=\"500\"/>")),
       "amount must lie from 1 to 5000"},
      {"more enemies in a wave than the game takes",
       Level(INCLUDE + PATH +
             wave("<spawn enemy=\"Grub\" path=\"way\" amount=\"2500\" startms=\"0\" msbetween=\"500\"/>"
                  "<spawn enemy=\"Grub\" path=\"way\" amount=\"2501\" startms=\"0\" msbetween=\"500\"/>")),
       "sends more than 5000 enemies"},
      {"more enemies in a level than the game takes",
       Level(INCLUDE + PATH + [] {
         // Eleven waves of 5000 keep each wave within its limit while the level sends 55000, above
         // the 50000 the level may send.
         std::string waves;
         for (int i = 0; i < 11; ++i) {
           waves += "<wave displayname=\"W\" credits=\"1\"><spawn enemy=\"Grub\" path=\"way\" "
                    "amount=\"5000\" startms=\"0\" msbetween=\"500\"/></wave>";
         }
         return waves;
       }()),
       "the waves send more than 50000 enemies"},
      {"a start later than the game takes",
       Level(INCLUDE + PATH + wave("<spawn enemy=\"Grub\" path=\"way\" amount=\"1\" "
                                   "startms=\"600000.5\" msbetween=\"500\"/>")),
       "startms must lie from 0 to 600000"},
      {"a pause longer than the game takes",
       Level(INCLUDE + PATH + wave("<spawn enemy=\"Grub\" path=\"way\" amount=\"1\" startms=\"0\" "
                                   "msbetween=\"60001\"/>")),
       "msbetween must be a whole number from 1 to 60000"},
      {"a start before 0",
       Level(INCLUDE + PATH + wave("<spawn enemy=\"Grub\" path=\"way\" amount=\"1\" startms=\"-100\" "
                                   "msbetween=\"500\"/>")),
       "startms"},
      {"hp beyond a double", Level(INCLUDE + PATH + WAVE),
       "enemy kind \"Grub\": hp \"1e400\" lies outside -1.79769313e+308 to 1.79769313e+308",
       "<enemy name=\"Grub\" image=\"res/enemy_grub.png\" color=\"$FF8A5A2A\" credits=\"3\" "
       "hp=\"1e400\" speed=\"1\"/>\n"},
      {"a speed beyond a double", Level(INCLUDE + PATH + WAVE),
       "enemy kind \"Grub\": speed \"-1e999\" lies outside -1.79769313e+308 to 1.79769313e+308",
       "<enemy name=\"Grub\" image=\"res/enemy_grub.png\" color=\"$FF8A5A2A\" credits=\"3\" "
       "hp=\"4\" speed=\"-1e999\"/>\n"},
      {"a bad colour", Level(INCLUDE + PATH + WAVE), "$AARRGGBB",
       "<enemy name=\"Grub\" image=\"res/enemy_grub.png\" color=\"red\" credits=\"3\" hp=\"4\" "
       "speed=\"1\"/>\n"},
  };
  // A fresh Files per case keeps one case's kinds from leaking into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Files files;
    files.files["level/kinds.xml"] = c.kinds;
    const std::string problem = files.check(c.level);
    EXPECT_NE(problem.find(c.expected), std::string::npos) << "got: " << problem;
    // Every refusal must name a file under level/, so an author can tell which file to change.
    EXPECT_NE(problem.find("level/"), std::string::npos) << "names no file: " << problem;
  }
}

// Each map replaces level/test.txt while the level stays the same good one, so only the map
// decides the outcome.
TEST(VelmoraLevelRules, RoutesMustExistAndCrossMazeFields) {
  Files files;
  // The way is cut by ground.
  files.files["level/test.txt"] =
      "..o#o..\n"
      "..o#o..\n"
      ".o+++o.\n"
      ".ooooo.\n"
      "..o#o..\n"
      "...#...\n";
  // Row 3 turns into build slots, so nothing links the maze fields of row 2 to the way in row 4.
  EXPECT_NE(files.check(Level(INCLUDE + PATH + WAVE)).find("has no route"), std::string::npos);
  // A way beside the maze: no maze field is crossed, so mazing cannot lengthen the route.
  files.files["level/test.txt"] =
      "...#+++\n"
      "...#+++\n"
      "...#+++\n"
      "...#+++\n"
      "...#...\n"
      "...#...\n";
  // Column 3 is way from top to bottom, so the shortest route never touches the maze fields beside
  // it.
  EXPECT_NE(files.check(Level(INCLUDE + PATH + WAVE)).find("mazing"), std::string::npos);
  // A map with a stray character or ragged rows.
  files.files["level/test.txt"] = "..#\n.x#\n";
  EXPECT_NE(files.check(Level(INCLUDE + PATH + WAVE)).find("unknown tile \"x\""), std::string::npos);
  // The second row has 2 columns against the first row's 3.
  files.files["level/test.txt"] = "..#\n.#\n";
  EXPECT_NE(files.check(Level(INCLUDE + PATH + WAVE)).find("wide"), std::string::npos);
}

TEST(VelmoraLevelRules, MapTextBecomesThePictureInTheExactColours) {
  MapGrid grid;
  // The "\r\n" line end is taken like "\n" and the empty line is skipped, which leaves two rows of
  // two.
  ASSERT_EQ(ParseMapText("#+\r\n\no.\n", grid), "");
  ASSERT_EQ(grid.width(), 2);
  ASSERT_EQ(grid.height(), 2);
  const assetgen::Bitmap picture = MapPicture(grid);
  // at takes column then row: row 0 is "#+", row 1 is "o.", and the four colours belong to way,
  // maze field, build slot and ground in that order.
  EXPECT_EQ(picture.at(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(picture.at(1, 0), 0xFF7F7F7Fu);
  EXPECT_EQ(picture.at(0, 1), 0xFF007F00u);
  EXPECT_EQ(picture.at(1, 1), 0xFF000000u);
  EXPECT_EQ(MapSourceOf("level/level1.png"), "level/level1.txt");
}

TEST(VelmoraLevelRules, TheStrictReaderReadsNestingAndAttributes) {
  std::vector<XmlElement> top;
  // A '>' inside a quoted value does not end the tag, and an empty value still counts as present
  // for has.
  ASSERT_EQ(ParseXml("<a x=\"1\" y=\"a > b\">\n\t<b/>\n\t<c z=\"\"></c>\n</a>\n<d/>", top), "");
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0].get("y"), "a > b");
  EXPECT_EQ(top[0].children.size(), 2u);
  EXPECT_TRUE(top[0].children[1].has("z"));
  EXPECT_EQ(top[1].name, "d");
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"<a x = \"1\"/>", "=\"value\""},
      {"<a x=1/>", "quoted"},
      {"<a x=\"1\"x=\"2\"/>", "space"},
      {"<a x=\"1\" x=\"2\"/>", "twice"},
      {"<a>\n</b>", "line 2"},
      {"<a>text</a>", "text"},
      {"<?xml version=\"1.0\"?>", "declarations"},
      {"<a x=\"1\n2\"/>", "line end"},
      {"</a>", "closes nothing"},
  };
  for (const auto& [text, expected] : refused) {
    top.clear();
    const std::string problem = ParseXml(text, top);
    EXPECT_NE(problem.find(expected), std::string::npos) << text << " -> " << problem;
  }
}

// ok reports only whether the file could be opened, and the file is read as binary so line ends
// reach the parsers unchanged.
std::string ReadData(const std::string& path, bool& ok) {
  std::ifstream in(std::string(VELMORA_DATA_DIR) + "/" + path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Checks the real level files under VELMORA_DATA_DIR with the same picture list the generator
// uses.
TEST(VelmoraLevelRules, TheShippedLevelsKeepEveryRule) {
  LevelSources sources;
  sources.readFile = [](const std::string& path, std::string& text) {
    bool ok = false;
    text = ReadData(path, ok);
    return ok;
  };
  sources.pictures = EnemyPictureFiles();
  // Each shipped map is square, and these are the sides of levels 1 to 5 in order.
  const int expectedSides[5] = {12, 14, 16, 20, 24};
  for (int n = 1; n <= 5; ++n) {
    const std::string level = "level/level" + std::to_string(n) + ".xml";
    SCOPED_TRACE(level);
    EXPECT_EQ(CheckLevel(level, sources), "");
    bool ok = false;
    MapGrid grid;
    // The map source is parsed on its own as well, so the side check runs on exactly the grid that
    // CheckLevel reads.
    ASSERT_EQ(ParseMapText(ReadData("level/level" + std::to_string(n) + ".txt", ok), grid), "");
    EXPECT_EQ(grid.width(), expectedSides[n - 1]);
    EXPECT_EQ(grid.height(), expectedSides[n - 1]);
  }
}

}  // namespace
}  // namespace velgen
