// The progress file: its exact bytes, merging on load, broken files, and saves that fail
// without losing the old file or the scores in memory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game_run.h"
#include "test_support.h"
#include "xml/progress.h"

namespace velmora {
namespace {

using testsupport::readFile;
using testsupport::writeFile;

class ProgressFile : public ::testing::Test {
 protected:
  void SetUp() override {
    TLevelScore::levelscores.Clear();
    TProgressManager::progressfile = dir_.file("save/progress.xml");
  }
  void TearDown() override {
    TLevelScore::levelscores.Clear();
    TProgressManager::progressfile = "save/progress.xml";
  }
  std::string path() const { return TProgressManager::progressfile; }
  // The map as "id=score/name" in key order.
  static std::string scores() {
    std::string out;
    for (const auto& [id, entry] : TLevelScore::levelscores) {
      out += (out.empty() ? "" : " ") + id + "=" + std::to_string(entry->score) + "/" + entry->playername;
    }
    return out;
  }
  testsupport::TempDir dir_;
};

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
      {"cut off inside the last entry",
       "<progress>\r\n\t<levelscore id=\"l1\" score=\"3\"/>\r\n\t<levelscore id=\"l2\" sc", "l1=3/ l2=0/"},
      {"another top element name", "<saved>\n<levelscore id=\"a\" score=\"1\"/>\n</saved>", "a=1/"},
      {"only the first top element counts",
       "<progress/>\n<progress>\n<levelscore id=\"a\" score=\"1\"/>\n</progress>", ""},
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
      {"progress.xml is a folder", [&] { std::filesystem::create_directories(path()); }, path(),
       "Is a directory"},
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

// A file that holds no progress element may still be all the player has: the save that would
// write over it keeps it aside first, under a name no earlier copy has, and says where. The
// scores read from it and the new win go into the new file.
TEST_F(ProgressFile, ADamagedFileIsKeptAsideBeforeASaveWritesOverIt) {
  const char raw[] = "\x89\x00\xff<levelscore id=\"x\"\x00\x1b";
  const std::string binary(raw, sizeof raw - 1);
  struct Case {
    const char* what;
    std::string bytes;
    std::string loaded;  // what Load found in it
  };
  const std::vector<Case> cases = {
      {"a damaged first line",
       "<progres\r\n\t<levelscore id=\"l1\" playername=\"P\" score=\"120\"/>\r\n</progress>\r\n",
       ""},
      {"an XML declaration first",
       "<?xml version=\"1.0\"?>\n<progress>\n<levelscore id=\"l1\" score=\"120\"/>\n</progress>\n",
       ""},
      {"empty", "", ""},
      {"binary bytes", binary, ""},
      {"another top element", "<saved><levelscore id=\"l1\" score=\"120\"/></saved>", "l1=120/"},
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
              path() + ": holds no progress element; it is kept as " + path() + ".damaged\n");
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

}  // namespace
}  // namespace velmora
