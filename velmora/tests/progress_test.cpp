// The progress file: its exact bytes, merging on load, broken files, and saves that fail
// without losing the old file or the scores in memory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game_run.h"
#include "game_screen_play.h"
#include "progress_fixture.h"
#include "test_support.h"
#include "xml/level_list.h"
#include "xml/progress.h"

namespace velmora {
namespace {

using testsupport::GameFolder;
using testsupport::GameRun;
using testsupport::readFile;
using testsupport::writeFile;

class ProgressFile : public testsupport::ProgressFolder {};

const std::string kSaved =
    "<progress>\r\n"
    "\t<levelscore id=\"l1\" playername=\"Player\" score=\"120\"/>\r\n"
    "\t<levelscore id=\"l2\" playername=\"Bo\" score=\"-7\"/>\r\n"
    "</progress>\r\n";

TEST_F(ProgressFile, SaveWritesTheScoresInKeyOrderWithTabsAndCrLf) {
  TLevelScore::Create("l2", 5, "Ann");
  TLevelScore::Create("l1", 120, "Player");
  TLevelScore::Create("l2", -7, "Bo");  // the last win counts, even a poorer one
  ASSERT_TRUE(TProgressManager::save());  // the save folder is made
  EXPECT_EQ(readFile(path()), kSaved);
  EXPECT_FALSE(std::filesystem::exists(path() + ".tmp"));

  TLevelScore::levelscores.Clear();
  ASSERT_TRUE(TProgressManager::save());
  EXPECT_EQ(readFile(path()), "<progress/>\r\n");
}

TEST_F(ProgressFile, LoadMergesIntoTheScoresInMemory) {
  writeFile(path(),
            "<progress>\n"
            "  <levelscore id=\"l1\" score=\"120\" playername=\"Player\"/>\n"
            "  <other id=\"x\" score=\"1\"/>\n"
            "  <levelscore id=\"l3\" score=\"abc\"/>\n"
            "  <levelscore id=\"l1\" score=\"$10\" playername=\"Cy\">\n"
            "    <levelscore id=\"deep\" score=\"9\"/>\n"
            "  </levelscore>\n"
            "</progress>\n");
  TLevelScore::Create("l1", 1, "old");
  TLevelScore::Create("l9", 9, "kept");
  TProgressManager::Load();
  // A later entry of the same level replaces the earlier; a score that is no number reads 0 and
  // the level still counts as won; levels not in the file stay.
  EXPECT_EQ(scores(), "l1=16/Cy l3=0/ l9=9/kept");
  ASSERT_NE(TLevelScore::get("l3"), nullptr);
  EXPECT_EQ(TLevelScore::get("nothing"), nullptr);
}

TEST_F(ProgressFile, BrokenFilesLoadWhatIsIntactAndNeverCrash) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string scores;
  };
  const std::vector<Case> cases = {
      {"missing", "", ""},
      {"empty", "", ""},
      {"garbage", "\x01\xff<<>>/=\"\"\n\0\0</>\r\n<", ""},
      {"cut off before the last end tag",
       "<progress>\r\n\t<levelscore id=\"l1\" playername=\"P\" score=\"3\"/>\r\n"
       "\t<levelscore id=\"l2\" playername=\"P\" score=\"4\"/>\r\n",
       "l1=3/P l2=4/P"},
      // Its id or score may be cut short: an entry the file ends in does not count.
      {"cut off inside the last entry",
       "<progress>\r\n\t<levelscore id=\"l1\" score=\"3\"/>\r\n\t<levelscore id=\"l2\" sc", "l1=3/"},
      {"cut off inside the id of the last entry",
       "<progress>\r\n\t<levelscore id=\"l1\" score=\"3\"/>\r\n\t<levelscore id=\"l1", "l1=3/"},
      {"another top element name", "<saved>\n<levelscore id=\"a\" score=\"1\"/>\n</saved>", "a=1/"},
      {"entries in a second top element",
       "<progress/>\n<progress>\n<levelscore id=\"a\" score=\"1\"/>\n</progress>", "a=1/"},
      {"an entry left open takes the next one in",
       "<progress>\n<levelscore id=\"a\" score=\"1\">\n<levelscore id=\"b\" score=\"2\"/>\n"
       "</progress>\n", "a=1/ b=2/"},
      {"a stray end tag puts the next entry outside",
       "<progress>\n<levelscore id=\"a\" score=\"1\"/>\n</levelscore>\n"
       "<levelscore id=\"b\" score=\"2\"/>\n</progress>\n", "a=1/ b=2/"},
      // Never wrapped into another number: the nearest an int holds.
      {"scores beyond an int",
       "<progress>\n<levelscore id=\"a\" score=\"99999999999999999999\"/>\n"
       "<levelscore id=\"b\" score=\"-2147483649\"/>\n<levelscore id=\"c\" score=\"$FFFFFFFF\"/>\n"
       "</progress>\n", "a=2147483647/ b=-2147483648/ c=2147483647/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TLevelScore::levelscores.Clear();
    std::filesystem::remove(path());
    if (std::string(c.what) != "missing") writeFile(path(), c.bytes);
    TProgressManager::Load();
    EXPECT_EQ(scores(), c.scores);
  }
}

TEST_F(ProgressFile, AFailedSaveKeepsTheOldFileAndTheScores) {
  writeFile(path(), kSaved);
  TLevelScore::Create("l1", 500, "Dee");
  TLevelScore::Create("l4", 40, "Dee");
  const std::string before = scores();

  // The disk fills up while the temporary file is written: it is never swapped in.
  std::filesystem::create_symlink("/dev/full", path() + ".tmp");
  EXPECT_FALSE(TProgressManager::save());
  EXPECT_EQ(readFile(path()), kSaved);
  EXPECT_EQ(scores(), before);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path() + ".tmp")));

  // The temporary file cannot even be made.
  std::filesystem::create_directory(path() + ".tmp");
  EXPECT_FALSE(TProgressManager::save());
  EXPECT_EQ(readFile(path()), kSaved);
  std::filesystem::remove(path() + ".tmp");

  // And the next save that can be made writes everything still in memory.
  ASSERT_TRUE(TProgressManager::save());
  TLevelScore::levelscores.Clear();
  TProgressManager::Load();
  EXPECT_EQ(scores(), before);
}

// A save that cannot be made leaves the scores in memory for this run and says so in one line
// naming the file that failed (the progress file, or the temporary file beside it) and why.
TEST_F(ProgressFile, ASaveThatCannotBeMadeSaysWhyAndKeepsTheScores) {
  struct Case {
    const char* what;
    std::function<void()> spoil;
    std::string failed;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"save is a plain file", [&] { writeFile(dir_.file("save"), "a file, not a folder"); },
       path() + ".tmp", "Not a directory"},
      // It may hold what the player has: never replaced.
      {"progress.xml is a folder", [&] { std::filesystem::create_directories(path()); }, path(),
       "it is a folder"},
      {"progress.xml.tmp is a folder",
       [&] { std::filesystem::create_directories(path() + ".tmp"); }, path() + ".tmp",
       "Is a directory"},
      {"a folder nobody may write to",
       [&] {
         std::filesystem::create_directories(dir_.file("save"));
         std::filesystem::permissions(dir_.file("save"), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_exec);
       },
       path() + ".tmp", "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string(c.what) == cases[3].what && geteuid() == 0) continue;  // root writes anyway
    std::filesystem::remove_all(dir_.file("save"));
    TLevelScore::levelscores.Clear();
    c.spoil();
    TLevelScore::Create("l1", 1, "P");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(TProgressManager::save());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              c.failed + ": cannot save the progress (" + c.reason +
                  "); the scores hold for this run only\n");
    EXPECT_EQ(scores(), "l1=1/P");
    std::filesystem::permissions(dir_.file("save"), std::filesystem::perms::owner_all);
  }
}

// In the game's own folder, as the player sees it.
TEST(ProgressSave, AFailedSaveInTheGamesFolderNamesTheTemporaryFile) {
  testsupport::GameFolder folder;
  std::filesystem::create_directories(folder.file("save/progress.xml.tmp"));
  TLevelScore::Create("l1", 1, "P");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(TProgressManager::save());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "save/progress.xml.tmp: cannot save the progress (Is a directory); the scores hold for "
            "this run only\n");
  EXPECT_FALSE(std::filesystem::exists(folder.file("save/progress.xml")));
}

// A file that is not one the game wrote may still be all the player has: the save that would
// write over it keeps it aside first, under a name no earlier copy has, and says why and where.
// The scores read from it and the new win go into the new file.
TEST_F(ProgressFile, ADamagedFileIsKeptAsideBeforeASaveWritesOverIt) {
  const char raw[] = "\x89\x00\xff<levelscore id=\"x\"\x00\x1b";
  const std::string binary(raw, sizeof raw - 1);
  const std::string open = "its elements do not close as one document";
  const std::string none = "holds no progress element";
  struct Case {
    const char* what;
    std::string bytes;
    std::string loaded;  // what Load found in it
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"a damaged first line",
       "<progres\r\n\t<levelscore id=\"l1\" playername=\"P\" score=\"120\"/>\r\n</progress>\r\n",
       "", open},
      {"an XML declaration first",
       "<?xml version=\"1.0\"?>\n<progress>\n<levelscore id=\"l1\" score=\"120\"/>\n</progress>\n",
       "", open},
      {"empty", "", "", none},
      {"binary bytes", binary, "", open},
      {"another top element", "<saved><levelscore id=\"l1\" score=\"120\"/></saved>", "l1=120/",
       none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir_.file("save"));
    TLevelScore::levelscores.Clear();
    writeFile(path(), c.bytes);
    TProgressManager::Load();
    EXPECT_EQ(scores(), c.loaded);
    TLevelScore::Create("l2", 7, "Q");
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(TProgressManager::save());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              path() + ": " + c.reason + "; it is kept as " + path() + ".damaged\n");
    EXPECT_EQ(readFile(path() + ".damaged"), c.bytes);
    TLevelScore::levelscores.Clear();
    TProgressManager::Load();
    EXPECT_EQ(scores(), c.loaded + (c.loaded.empty() ? "" : " ") + "l2=7/Q");
  }

  // A later damaged file never replaces the copy kept before; the same bytes again need no copy.
  std::filesystem::remove_all(dir_.file("save"));
  writeFile(path(), "garbage one");
  ASSERT_TRUE(TProgressManager::save());
  writeFile(path(), "garbage two");
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(TProgressManager::save());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            path() + ": holds no progress element; it is kept as " + path() + ".damaged2\n");
  writeFile(path(), "garbage one");
  ASSERT_TRUE(TProgressManager::save());
  EXPECT_EQ(readFile(path() + ".damaged"), "garbage one");
  EXPECT_EQ(readFile(path() + ".damaged2"), "garbage two");
  EXPECT_FALSE(std::filesystem::exists(path() + ".damaged3"));

  // A file with its progress element is simply rewritten, nothing kept and nothing said.
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(TProgressManager::save());
  ASSERT_TRUE(TProgressManager::save());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(std::filesystem::exists(path() + ".damaged3"));
}


// A progress file damaged by hand, as the player meets it. The level selection opens every level
// whose predecessor has a score the game could read; the next win, played on the game screen,
// keeps the file aside byte for byte and says why before it writes the new file, which holds
// the scores read and the win.
TEST(ProgressSave, AWinKeepsADamagedFileAsideWithTheScoresItCouldRead) {
  auto entry = [](const std::string& id, const std::string& score, const std::string& end = "/>") {
    return "\t<levelscore id=\"" + id + "\" playername=\"P\" score=\"" + score + "\"" + end + "\r\n";
  };
  const std::string l1 = entry("l1", "100"), l2 = entry("l2", "300"), l3 = entry("l3", "500");
  const std::string end = "</progress>\r\n";
  const std::string won = "\t<levelscore id=\"w\" playername=\"Player\" score=\"0\"/>\r\n";
  auto saved = [&](const std::string& l2score, bool withL3) {
    return "<progress>\r\n" + l1 + entry("l2", l2score) + (withL3 ? l3 : "") + won + end;
  };
  const std::string open = "its elements do not close as one document";
  const std::string notAsWritten = "line 3 is not as the game writes it";
  std::string deepNest;
  for (int i = 0; i < 100000; ++i) deepNest += "<a>";
  auto beyond = [](const std::string& text) {
    return "level \"l2\": score \"" + text + "\" lies outside -2147483648 to 2147483647";
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::string opened;  // the levels of the chain l1 .. l5 that are open
    std::string reason;  // empty: the file is sound and simply rewritten
    std::string after;   // the new file
  };
  const std::vector<Case> cases = {
      {"an entry left open", "<progress>\r\n" + l1 + entry("l2", "300", ">") + l3 + end,
       "1234", open, saved("300", true)},
      {"a stray end tag", "<progress>\r\n" + l1 + l2 + "\t</levelscore>\r\n" + l3 + end, "1234",
       open, saved("300", true)},
      {"cut off after an entry", "<progress>\r\n" + l1 + l2 + l3, "1234", open,
       saved("300", true)},
      {"cut off inside an entry",
       "<progress>\r\n" + l1 + l2 + "\t<levelscore id=\"l3\" playername=\"P\" sco", "123", open,
       saved("300", false)},
      {"a second progress element", "<progress>\r\n" + l1 + end + "<progress>\r\n" + l2 + l3 + end,
       "1234", "holds elements after its progress element", saved("300", true)},
      {"a score beyond 64 bits",
       "<progress>\r\n" + l1 + entry("l2", "99999999999999999999") + l3 + end, "1234",
       beyond("99999999999999999999"), saved("2147483647", true)},
      {"a score just beyond an int", "<progress>\r\n" + l1 + entry("l2", "2147483648") + l3 + end,
       "1234", beyond("2147483648"), saved("2147483647", true)},
      {"a score just below an int", "<progress>\r\n" + l1 + entry("l2", "-2147483649") + l3 + end,
       "1234", beyond("-2147483649"), saved("-2147483648", true)},
      {"a huge negative score",
       "<progress>\r\n" + l1 + entry("l2", "-99999999999999999999") + l3 + end, "1234",
       beyond("-99999999999999999999"), saved("-2147483648", true)},
      {"the smallest score an int holds",
       "<progress>\r\n" + l1 + entry("l2", "-2147483648") + l3 + end, "1234", "",
       saved("-2147483648", true)},
      // Read without a word by the forgiving reader, but not as the game wrote it.
      {"a score's closing quote lost",
       "<progress>\r\n" + l1 + "\t<levelscore id=\"l2\" playername=\"P\" score=\"300/>\r\n" +
           l3 + end,
       "124", notAsWritten, "<progress>\r\n" + l1 + l3 + won + end},
      {"a misspelt attribute",
       "<progress>\r\n" + l1 + "\t<levelscore id=\"l2\" playername=\"P\" scroe=\"300\"/>\r\n" +
           l3 + end,
       "1234", notAsWritten, saved("0", true)},
      {"a misspelt element",
       "<progress>\r\n" + l1 + "\t<levelscroe id=\"l2\" playername=\"P\" score=\"300\"/>\r\n" +
           l3 + end,
       "124", notAsWritten, "<progress>\r\n" + l1 + l3 + won + end},
      {"junk in a number", "<progress>\r\n" + l1 + entry("l2", "300abc") + l3 + end, "1234",
       notAsWritten, saved("300", true)},
      {"nested deeper than any stack",
       "<progress>\r\n" + l1 + deepNest, "12", open,
       "<progress>\r\n" + l1 + won + end},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder folder;
    testplay::WriteLevel(
        folder, "won", {"###", "ooo"}, "startcredits=\"100\"",
        "<enemy name=\"k\" image=\"res/enemy_grub.png\" hp=\"5\" speed=\"0.001\"/>\n"
        "<path name=\"p\" startx=\"0\" starty=\"0\" endx=\"2\" endy=\"0\"/>\n"
        "<wave displayname=\"w\"><spawn enemy=\"k\" path=\"p\" amount=\"0\" msbetween=\"100\"/>"
        "</wave>\n");
    std::string list = "<levels>\n";
    for (int i = 1; i <= 5; ++i) {
      list += "<levelentry id=\"l" + std::to_string(i) + "\" file=\"level/won.xml\"" +
              (i > 1 ? " pre=\"l" + std::to_string(i - 1) + "\"" : std::string()) + "/>\n";
    }
    list += "<levelentry id=\"w\" file=\"level/won.xml\"/>\n</levels>\n";
    folder.write(LEVELLIST_FILE, list);
    folder.write("save/progress.xml", c.bytes);

    GameRun run(std::make_shared<ViewLevelSelection>());
    testplay::Player p(run);
    run.frames(25);
    std::vector<const TGuiImageButton*> levels;
    for (const auto& child : *run.viewAs<ViewLevelSelection>()->gui->children()) {
      if (child->name != "selectLevel") continue;
      levels.push_back(dynamic_cast<TGuiImageButton*>(child.get()));
    }
    ASSERT_EQ(levels.size(), 6u);
    std::string opened;
    for (int i = 0; i < 5; ++i) {
      if (levels[static_cast<size_t>(i)]->active) opened += std::to_string(i + 1);
    }
    EXPECT_EQ(opened, c.opened);

    // The level with no predecessor, whose wave sends nobody: won as soon as its wave starts.
    p.clickCentre(*levels[5]);
    ASSERT_NE(run.viewAs<ViewGameMap>(), nullptr);
    ::testing::internal::CaptureStderr();
    p.clickCentre(*p.game().nextWaveButton);
    const bool won = p.frameUntil([&] { return p.game().finalMessageCreated; }, 100);
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(won);
    EXPECT_EQ(p.game().gameplaystate, ViewGameMap::GAMEPLAYSTATE_FINISHED);

    if (c.reason.empty()) {
      EXPECT_EQ(said, "");
      EXPECT_FALSE(std::filesystem::exists(folder.file("save/progress.xml.damaged")));
    } else {
      EXPECT_EQ(said, "save/progress.xml: " + c.reason +
                          "; it is kept as save/progress.xml.damaged\n");
      EXPECT_EQ(folder.read("save/progress.xml.damaged"), c.bytes);
    }
    EXPECT_EQ(folder.read("save/progress.xml"), c.after);
  }
}

}  // namespace
}  // namespace velmora
