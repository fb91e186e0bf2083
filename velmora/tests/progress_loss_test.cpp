// Progress the player must never lose: a file nested deeper than any stack, a file that reads
// but not as the game wrote it, a file that cannot be read, and a save that fails after a
// damaged file was found.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/stream.h"
#include "progress_fixture.h"
#include "test_support.h"
#include "xml/progress.h"

namespace velmora {
namespace {

using testsupport::readFile;
using testsupport::writeFile;

class ProgressKept : public testsupport::ProgressFolder {
 protected:
  // What a save said on standard error; whether it succeeded goes to `saved`.
  static std::string saveSaying(bool& saved) {
    ::testing::internal::CaptureStderr();
    saved = TProgressManager::save();
    return ::testing::internal::GetCapturedStderr();
  }
  std::string keptLine(const std::string& reason, const std::string& copy = ".damaged") const {
    return path() + ": " + reason + "; it is kept as " + path() + copy + "\n";
  }
  bool exists(const std::string& suffix) const {
    return std::filesystem::exists(std::filesystem::symlink_status(path() + suffix));
  }
};

std::string entry(const std::string& id, const std::string& score,
                  const std::string& name = "P") {
  return "\t<levelscore id=\"" + id + "\" playername=\"" + name + "\" score=\"" + score +
         "\"/>\r\n";
}
const std::string kEnd = "</progress>\r\n";

std::string repeated(const std::string& text, int times) {
  std::string out;
  out.reserve(text.size() * static_cast<size_t>(times));
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Nested far deeper than any stack allows one call per level, left open or closed again.
TEST_F(ProgressKept, ADeeplyNestedFileLoadsItsScoresAndIsKeptAsideWhole) {
  struct Case {
    int depth;
    bool closed;
    std::string reason;
  };
  const std::string open = "its elements do not close as one document";
  const std::vector<Case> cases = {
      {100000, false, open},
      {1000000, false, open},
      {100000, true, "line 3 is not as the game writes it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.depth) + (c.closed ? " closed" : " open"));
    std::filesystem::remove_all(dir_.file("save"));
    TLevelScore::levelscores.Clear();
    const std::string bytes = "<progress>\r\n" + entry("l1", "528") + repeated("<a>", c.depth) +
                              (c.closed ? repeated("</a>", c.depth) + kEnd : std::string());
    writeFile(path(), bytes);
    TProgressManager::Load();
    EXPECT_EQ(scores(), "l1=528/P");

    TLevelScore::Create("l2", 7, "Q");
    bool saved = false;
    EXPECT_EQ(saveSaying(saved), keptLine(c.reason));
    EXPECT_TRUE(saved);
    EXPECT_EQ(readFile(path() + ".damaged"), bytes);
    EXPECT_EQ(readFile(path()), "<progress>\r\n" + entry("l1", "528") + entry("l2", "7", "Q") + kEnd);
  }
}

// Elements that close, read by a reader that forgives: what it made of the file is not what the
// file says, so the file is kept aside byte for byte before the win writes over it, with the
// first line that differs from what the game would have written for the scores read.
TEST_F(ProgressKept, AFileTheGameWouldNotHaveWrittenIsKeptAsideBeforeASave) {
  const std::string l1 = entry("l1", "100"), l2 = entry("l2", "528"), l3 = entry("l3", "900");
  const std::string sound = "<progress>\r\n" + l1 + l2 + l3 + kEnd;
  struct Case {
    const char* what;
    std::string bytes;
    std::string loaded;
    int line;
  };
  const std::string all = "l1=100/P l2=528/P l3=900/P";
  const std::vector<Case> cases = {
      {"a score's closing quote lost",
       "<progress>\r\n" + l1 + "\t<levelscore id=\"l2\" playername=\"P\" score=\"528/>\r\n" + l3 +
           kEnd,
       "l1=100/P l3=900/P", 3},
      {"a misspelt attribute",
       "<progress>\r\n" + l1 + "\t<levelscore id=\"l2\" playername=\"P\" scroe=\"528\"/>\r\n" +
           l3 + kEnd,
       "l1=100/P l2=0/P l3=900/P", 3},
      {"a misspelt element",
       "<progress>\r\n" + l1 + "\t<levelscroe id=\"l2\" playername=\"P\" score=\"528\"/>\r\n" +
           l3 + kEnd,
       "l1=100/P l3=900/P", 3},
      {"junk in a number", "<progress>\r\n" + l1 + entry("l2", "528x") + l3 + kEnd, all, 3},
      {"a number written in hex", "<progress>\r\n" + l1 + entry("l2", "$210") + l3 + kEnd, all,
       3},
      {"a number with a sign", "<progress>\r\n" + l1 + entry("l2", "+528") + l3 + kEnd, all, 3},
      {"a name left out",
       "<progress>\r\n" + l1 + "\t<levelscore id=\"l2\" score=\"528\"/>\r\n" + l3 + kEnd,
       "l1=100/P l2=528/ l3=900/P", 3},
      {"a level twice", "<progress>\r\n" + l1 + entry("l2", "1") + l2 + l3 + kEnd, all, 3},
      {"levels out of order", "<progress>\r\n" + l2 + l1 + l3 + kEnd, all, 2},
      {"line ends without CR", "<progress>\n\t<levelscore id=\"l1\" playername=\"P\" "
                               "score=\"100\"/>\n</progress>\n",
       "l1=100/P", 1},
      {"spaces for the tab",
       "<progress>\r\n" + l1 + "  <levelscore id=\"l2\" playername=\"P\" score=\"528\"/>\r\n" +
           l3 + kEnd,
       all, 3},
      {"the last line end lost", sound.substr(0, sound.size() - 2), all, 5},
      {"a line after the end", sound + "\r\n", all, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir_.file("save"));
    TLevelScore::levelscores.Clear();
    writeFile(path(), c.bytes);
    TProgressManager::Load();
    EXPECT_EQ(scores(), c.loaded);

    TLevelScore::Create("l9", 5, "Q");
    bool saved = false;
    EXPECT_EQ(saveSaying(saved),
              keptLine("line " + std::to_string(c.line) + " is not as the game writes it"));
    EXPECT_TRUE(saved);
    EXPECT_EQ(readFile(path() + ".damaged"), c.bytes);
    TLevelScore::levelscores.Clear();
    TProgressManager::Load();
    EXPECT_EQ(scores(), c.loaded + " l9=5/Q");
    // The new file is the game's own: the next save keeps nothing and says nothing.
    EXPECT_EQ(saveSaying(saved), "");
    EXPECT_FALSE(exists(".damaged2"));
  }
}

// Names and ids as the game can come by them (read from its files by the same reader): any byte
// but NUL, CR, LF and the double quote.
std::string randomText(std::mt19937& rng) {
  std::string s;
  const int length = std::uniform_int_distribution<>(0, 10)(rng);
  while (static_cast<int>(s.size()) < length) {
    const char c = static_cast<char>(std::uniform_int_distribution<>(1, 255)(rng));
    if (c != '\n' && c != '\r' && c != '"') s += c;
  }
  return s;
}

// Every file the game writes reads back as exactly the file the game would write: a normal win
// never keeps a copy nor says a word, whatever the names and scores.
TEST_F(ProgressKept, AFileTheGameWroteIsNeverKeptAside) {
  struct Score {
    std::string id;
    int score;
    std::string name;
  };
  std::vector<std::vector<Score>> cases = {
      {},
      {{"l1", 0, ""}},
      {{"", 5, "nobody named"}},
      {{"l1", INT_MIN, "<>/=&' \t;"}, {"l2", INT_MAX, "  lead and trail  "}, {"l3", -1, "/>"}},
      {{"a level/> id", 3, "Zo\xc3\xab \xe2\x9c\x93"}, {"\x80\xff", 4, "\x01\x1b\x7f"}},
  };
  std::vector<Score> many;
  for (int i = 0; i < 1000; ++i) many.push_back({"level" + std::to_string(i), i * 37 - 500, "P"});
  cases.push_back(many);
  std::mt19937 rng(11);
  for (int round = 0; round < 200; ++round) {
    std::vector<Score> random;
    const int count = std::uniform_int_distribution<>(0, 6)(rng);
    for (int i = 0; i < count; ++i) {
      random.push_back({randomText(rng), std::uniform_int_distribution<int>(INT_MIN, INT_MAX)(rng),
                        randomText(rng)});
    }
    cases.push_back(random);
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    std::filesystem::remove_all(dir_.file("save"));
    TLevelScore::levelscores.Clear();
    for (const Score& s : cases[i]) TLevelScore::Create(s.id, s.score, s.name);
    const std::string before = scores();
    bool saved = false;
    EXPECT_EQ(saveSaying(saved), "");
    ASSERT_TRUE(saved);
    const std::string bytes = readFile(path());

    TLevelScore::levelscores.Clear();
    TProgressManager::Load();
    EXPECT_EQ(scores(), before);
    EXPECT_EQ(saveSaying(saved), "");
    EXPECT_TRUE(saved);
    EXPECT_EQ(readFile(path()), bytes);
    EXPECT_FALSE(exists(".damaged"));
  }
}

// As a player whose progress file has mode 000. Root reads any file, so there the save runs in a
// child that has become nobody first; the child tells how it went by its exit code.
TEST_F(ProgressKept, AFileThatCannotBeReadIsLeftAsItIsAndTheScoresHoldForTheRun) {
  const std::string bytes = "<progress>\r\n" + entry("l1", "100") + kEnd;
  writeFile(path(), bytes);
  std::filesystem::permissions(path(), std::filesystem::perms::none);
  const std::string said = dir_.file("said.txt");
  constexpr uid_t kNobody = 65534;
  if (geteuid() == 0) {
    for (const std::string& f : {dir_.path().string(), dir_.file("save"), path()}) {
      ASSERT_EQ(chown(f.c_str(), kNobody, kNobody), 0) << f;
    }
  }
  enum Outcome { kRefused = 0, kSaved = 1, kScoresLost = 2, kStillReadable = 3, kNoDrop = 4 };
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    const int out = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out < 0 || dup2(out, STDERR_FILENO) < 0) _exit(kNoDrop);
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(kNoDrop);
    std::string read;
    if (platform::LoadBytes(path(), read)) _exit(kStillReadable);  // not the case at hand
    TProgressManager::Load();
    TLevelScore::Create("l2", 7, "Q");
    const bool saved = TProgressManager::save();
    _exit(saved ? kSaved : TLevelScore::get("l2") ? kRefused : kScoresLost);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kRefused);
  EXPECT_EQ(readFile(said), path() + ": cannot save the progress (Permission denied); the "
                                     "scores hold for this run only\n");
  std::filesystem::permissions(path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(readFile(path()), bytes);
  EXPECT_FALSE(exists(".tmp"));
  EXPECT_FALSE(exists(".damaged"));
}

// The new file is written first, then the damaged one kept aside, then the new one renamed over
// it: whichever step fails, the old file is still at its name and nothing is kept yet.
TEST_F(ProgressKept, ASaveThatFailsAfterADamagedFileWasFoundLeavesTheFileAtItsName) {
  const std::string bytes = "<progress>\r\n" + entry("l1", "100") + entry("l2", "5");  // cut off
  struct Case {
    const char* what;
    std::string obstacle;  // beside the progress file
    std::function<void(const std::string&)> place;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"the new file cannot be made", ".tmp",
       [](const std::string& at) { std::filesystem::create_directory(at); }, "Is a directory"},
      {"the disk is full", ".tmp",
       [](const std::string& at) { std::filesystem::create_symlink("/dev/full", at); },
       "the disk did not take it"},
      {"the copy cannot be made", ".damaged.tmp",
       [](const std::string& at) { std::filesystem::create_directory(at); }, "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir_.file("save"));
    TLevelScore::levelscores.Clear();
    writeFile(path(), bytes);
    TProgressManager::Load();
    TLevelScore::Create("l3", 9, "Q");
    c.place(path() + c.obstacle);

    bool saved = true;
    EXPECT_EQ(saveSaying(saved), path() + c.obstacle + ": cannot save the progress (" + c.reason +
                                     "); the scores hold for this run only\n");
    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(path()), bytes);
    EXPECT_FALSE(exists(".damaged"));
    EXPECT_EQ(scores(), "l1=100/P l2=5/P l3=9/Q");

    // Once the way is clear, the next save keeps the file aside and writes every score.
    std::filesystem::remove_all(path() + c.obstacle);
    EXPECT_EQ(saveSaying(saved), keptLine("its elements do not close as one document"));
    EXPECT_TRUE(saved);
    EXPECT_EQ(readFile(path() + ".damaged"), bytes);
    EXPECT_EQ(readFile(path()), "<progress>\r\n" + entry("l1", "100") + entry("l2", "5") +
                                    entry("l3", "9", "Q") + kEnd);
    EXPECT_FALSE(exists(".tmp"));
    EXPECT_FALSE(exists(".damaged.tmp"));
  }
}

}  // namespace
}  // namespace velmora
