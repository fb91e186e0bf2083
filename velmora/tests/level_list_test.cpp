// The level list and the rule that data files name only paths inside the game's folder.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game_run.h"
#include "xml/game_path.h"
#include "xml/level_list.h"

namespace velmora {
namespace {

using testsupport::GameFolder;

std::string entries() {
  std::string out;
  for (const auto& e : TLevelEntry::list) {
    out += (out.empty() ? "" : " | ") + e->id + "," + e->name + "," + e->file + "," + e->pre;
  }
  return out;
}

TEST(LevelList, TheShippedListNamesFiveLevelsInAChain) {
  GameFolder folder;  // a copy of what the build wrote
  TLevelEntry::Init();
  EXPECT_EQ(entries(),
            "l1,1 First Steps,level/level1.xml, | l2,2 Pale Visitors,level/level2.xml,l1 | "
            "l3,3 Two Gates,level/level3.xml,l2 | l4,4 Green Tide,level/level4.xml,l3 | "
            "l5,5 Last Maze,level/level5.xml,l4");
  for (const auto& e : TLevelEntry::list) EXPECT_LE(e->name.size(), 20u) << e->name;
}

TEST(LevelList, EntriesComeFromTheFirstElementsLevelEntryChildren) {
  GameFolder folder;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<levels>\n<levelentry id=\"a\" name=\"A\" file=\"level/a.xml\"/>\n<other id=\"x\" file=\"x\"/>\n"
       "<levelentry id=\"b\" file=\"level\\b.xml\" pre=\"a\">\n<levelentry id=\"deep\" file=\"d\"/>\n"
       "</levelentry>\n</levels>\n<more><levelentry id=\"c\" file=\"c\"/></more>",
       "a,A,level/a.xml, | b,,level\\b.xml,a"},
      {"<levels>\n\t<levelentry id=\"a\" file=\"a.xml\"/>\n\t<levelentry id=\"b\" file=\"b.xml\"/>\n"
       "</levels>\n", "a,,a.xml, | b,,b.xml,"},
  };
  for (const auto& [bytes, expected] : cases) {
    folder.write(LEVELLIST_FILE, bytes);
    TLevelEntry::Create("left", "over", "x", "");
    TLevelEntry::Init();
    EXPECT_EQ(entries(), expected);
  }
}

// Nested deeper than any stack allows one call per element, and closed again.
TEST(LevelList, EntriesBesideADeepNestingStillCount) {
  GameFolder folder;
  std::string open, close;
  for (int i = 0; i < 1000000; ++i) {
    open += "<a>";
    close += "</a>";
  }
  folder.write(LEVELLIST_FILE, "<levels>\n<levelentry id=\"a\" file=\"level/a.xml\"/>\n" + open +
                                   close + "\n<levelentry id=\"b\" file=\"level/b.xml\"/>\n</levels>\n");
  TLevelEntry::Init();
  EXPECT_EQ(entries(), "a,,level/a.xml, | b,,level/b.xml,");
}

TEST(GamePaths, OnlyRelativePathsInsideTheGamesFolderPass) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"level/level1.xml", true},  {"level\\map1.png", true},  {"a..b/c..", true},
      {"./level/x.xml", true},     {"level/./x.xml", true},    {"", false},
      {"/etc/passwd", false},      {"\\etc\\passwd", false},   {"../x.xml", false},
      {"level/../../x", false},    {"level\\..\\x", false},    {"..", false},
      {"level/..", false},         {"//server/x", false},
  };
  for (const auto& [path, ok] : cases) EXPECT_EQ(isGamePath(path), ok) << path;
}

// An entry the game cannot play (no file, or one outside the game's folder) stays on the list,
// unplayable, with one line naming the list and the entry; the entries around it are untouched.
TEST(LevelList, AnEntryWithoutAUsableFileStaysUnplayableWithOneLine) {
  GameFolder folder;
  struct Case {
    const char* what;
    std::string entry;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"an absolute file", "<levelentry id=\"bad\" name=\"B\" file=\"/etc/passwd\"/>",
       "res/levelreihenfolge.xml: entry 2 (id \"bad\"): level file \"/etc/passwd\" is not a relative "
       "path inside the game's folder; the level is shown locked\n"},
      {"a file leaving the folder", "<levelentry id=\"bad\" file=\"level\\..\\..\\x.xml\"/>",
       "res/levelreihenfolge.xml: entry 2 (id \"bad\"): level file \"level\\..\\..\\x.xml\" is not a "
       "relative path inside the game's folder; the level is shown locked\n"},
      {"no file", "<levelentry id=\"bad\" name=\"no file\"/>",
       "res/levelreihenfolge.xml: entry 2 (id \"bad\"): no level file; the level is shown locked\n"},
      {"no file and a garbage id", "<levelentry id=\"b\x01\x1b[2Jd\"/>",
       "res/levelreihenfolge.xml: entry 2 (id \"b\\x01\\x1B[2Jd\"): no level file; the level is shown "
       "locked\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder.write(LEVELLIST_FILE, "<levels>\n<levelentry id=\"a\" file=\"level/a.xml\"/>\n" + c.entry +
                                     "\n<levelentry id=\"c\" file=\"level/c.xml\" pre=\"bad\"/>\n"
                                     "</levels>");
    ::testing::internal::CaptureStderr();
    TLevelEntry::Init();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
    ASSERT_EQ(TLevelEntry::list.Count(), 3u);
    std::vector<bool> playable;
    for (const auto& e : TLevelEntry::list) playable.push_back(e->playable);
    EXPECT_EQ(playable, (std::vector<bool>{true, false, true}));
  }
}

using LevelListDeathTest = ::testing::Test;

// A list the game cannot read whole, or that names no level, ends the program with one line
// naming it: a selection with some levels missing, or none, would leave the player guessing.
TEST_F(LevelListDeathTest, AListThatCannotBeUsedEndsTheProgramNamingIt) {
  GameFolder folder;
  const std::string noElement = "res/levelreihenfolge\\.xml: the level list holds no element\n$";
  const std::string notWhole =
      "res/levelreihenfolge\\.xml: the level list cannot be read: its elements do not close as one "
      "document\n$";
  const std::string noLevel = "res/levelreihenfolge\\.xml: the level list names no level";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", noElement},
      {"just text, no element", noElement},
      {"<levels>\n\t<levelentry id=\"a\" file=\"a.xml\"/>\n\t<levelentry id=\"b\" file=\"b.xml\"/>\n",
       notWhole},  // cut off before its end tag
      {"<levels>\n<levelentry id=\"a\" file=\"a.xml\">\n<levelentry id=\"b\" file=\"b.xml\"/>\n"
       "</levels>\n",
       notWhole},  // an entry left open
      {"<levels>\n<levelentry id=\"a\" file=\"a.xml\"/>\n</levelentry>\n"
       "<levelentry id=\"b\" file=\"b.xml\"/>\n</levels>\n",
       notWhole},  // a stray end tag
      {"<levels/>", noLevel + " \\(no levelentry element in its first element \"levels\"\\)\n$"},
      {"<levels><level id=\"a\" file=\"a.xml\"/></levels>", noLevel},
  };
  for (const auto& [bytes, message] : cases) {
    SCOPED_TRACE(bytes);
    folder.write(LEVELLIST_FILE, bytes);
    EXPECT_EXIT(TLevelEntry::Init(), ::testing::ExitedWithCode(1), "^" + message);
  }
  // Random bytes, as a broken download leaves them: refused, never an empty selection.
  std::mt19937 rng(35);
  for (int n = 0; n < 20; ++n) {
    std::string bytes(1 + rng() % 400, '\0');
    for (char& b : bytes) b = static_cast<char>(rng() % 256);
    if (n % 2 == 0) {  // many tags, to reach the reader's every state
      for (size_t i = 0; i < bytes.size(); i += 1 + rng() % 8) bytes[i] = "<>/=\" \n"[rng() % 7];
    }
    SCOPED_TRACE(n);
    folder.write(LEVELLIST_FILE, bytes);
    EXPECT_EXIT(TLevelEntry::Init(), ::testing::ExitedWithCode(1),
                "^res/levelreihenfolge\\.xml: the level list [^\n]*\n$");
  }
  std::filesystem::remove(folder.file(LEVELLIST_FILE));
  EXPECT_EXIT(TLevelEntry::Init(), ::testing::ExitedWithCode(1),
              "^res/levelreihenfolge\\.xml: cannot read the level list: .*\n$");
}

}  // namespace
}  // namespace velmora
