// The level list and the rule that data files name only paths inside the game's folder.
#include <gtest/gtest.h>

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
      {"<levels>\n\t<levelentry id=\"a\" file=\"a.xml\"/>\n\t<levelentry id=\"b\" file=\"b.xml\"/>\n",
       "a,,a.xml, | b,,b.xml,"},  // cut off before its end tag
      {"<levels/>", ""},
  };
  for (const auto& [bytes, expected] : cases) {
    folder.write(LEVELLIST_FILE, bytes);
    TLevelEntry::Create("left", "over", "x", "");
    TLevelEntry::Init();
    EXPECT_EQ(entries(), expected);
  }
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

using LevelListDeathTest = ::testing::Test;

TEST_F(LevelListDeathTest, AListThatCannotBeUsedEndsTheProgramNamingIt) {
  GameFolder folder;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "res/levelreihenfolge\\.xml: the level list holds no element"},
      {"just text, no element", "res/levelreihenfolge\\.xml: the level list holds no element"},
      {"<levels><levelentry id=\"a\" file=\"/etc/passwd\"/></levels>",
       "res/levelreihenfolge\\.xml: level file \"/etc/passwd\" is not a relative path inside"},
      {"<levels><levelentry id=\"a\" file=\"level\\..\\..\\x.xml\"/></levels>",
       "res/levelreihenfolge\\.xml: level file .* is not a relative path inside"},
      {"<levels><levelentry id=\"a\" name=\"no file\"/></levels>",
       "res/levelreihenfolge\\.xml: level file \"\" is not a relative path inside"},
  };
  for (const auto& [bytes, message] : cases) {
    folder.write(LEVELLIST_FILE, bytes);
    EXPECT_EXIT(TLevelEntry::Init(), ::testing::ExitedWithCode(1), message);
  }
  std::filesystem::remove(folder.file(LEVELLIST_FILE));
  EXPECT_EXIT(TLevelEntry::Init(), ::testing::ExitedWithCode(1),
              "^res/levelreihenfolge\\.xml: cannot read the level list: .*\n$");
}

}  // namespace
}  // namespace velmora
