// Files and streams: line reads, little-endian numbers, end of file, errors that name the file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/stream.h"

namespace platform {
namespace {

// Each test works in a folder of its own, removed afterwards.
class StreamTest : public ::testing::Test {
 protected:
  // Each test gets a fresh folder from mkdtemp, so files never carry over from one test to the
  // next.
  void SetUp() override {
    char pattern[] = "/tmp/stream_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  // Only the paths recorded by Path are removed, and then sub and the folder. rmdir quietly leaves
  // a folder that still holds an unrecorded file.
  void TearDown() override {
    for (const std::string& f : made) std::remove(f.c_str());
    rmdir((dir + "/sub").c_str());
    rmdir(dir.c_str());
  }
  // Writes the given bytes to a recorded path in the test folder and returns that path.
  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = Path(name);
    std::remove(path.c_str());  // a new file each time: truncating one is slow on ext4
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  }
  // Every path handed out is recorded for TearDown. Recording a name twice is harmless, because
  // removing a file that is gone just fails.
  std::string Path(const std::string& name) {
    made.push_back(dir + "/" + name);
    return dir + "/" + name;
  }
  // A failed load fails the test and returns an empty string.
  std::string Contents(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(LoadBytes(path, bytes));
    return bytes;
  }
  std::string dir;
  std::vector<std::string> made;
};

// A carriage return is dropped wherever it stands, so "a\rb\nc" gives "ab" and "c". A NUL ends a
// line like a line feed. A last line without a newline is still returned, and bytes above 0x7F
// pass through unchanged.
TEST_F(StreamTest, ReadLineSplitsAtLineFeedAndNulAndDropsEveryCarriageReturn) {
  const struct { const char* name; std::string bytes; std::vector<std::string> lines; } cases[] = {
      {"lf", "one\ntwo\n", {"one", "two"}},
      {"crlf", "one\r\ntwo\r\n", {"one", "two"}},
      {"lone cr", "a\rb\nc", {"ab", "c"}},
      {"nul", std::string("ab\0cd\n", 6), {"ab", "cd"}},
      {"no final newline", "last", {"last"}},
      {"empty lines", "\n\r\n\n", {"", "", ""}},
      {"high bytes", "\xE4\xF6\xFC\n", {"\xE4\xF6\xFC"}},
  };
  for (const auto& c : cases) {
    Stream s = ReadFile(File("lines", c.bytes));
    ASSERT_TRUE(s) << c.name;
    std::vector<std::string> lines;
    while (!s.Eof()) lines.push_back(s.ReadLine());
    EXPECT_EQ(lines, c.lines) << c.name;
    EXPECT_EQ(s.ReadLine(), "") << c.name;  // at the end: empty, not an error
  }
}

TEST_F(StreamTest, NumbersAreLittleEndian) {
  // The 15 bytes are one byte, one short, two ints and one float: 1 + 2 + 4 + 4 + 4.
  const std::string path = File("nums", std::string("\x7F\x34\x12\xFE\xFF\xFF\xFF\x78\x56\x34\x12"
                                                    "\x00\x00\xC0\x3F", 15));
  Stream s = ReadFile(path);
  EXPECT_EQ(s.Size(), 15);
  EXPECT_EQ(s.ReadByte(), 0x7F);
  EXPECT_EQ(s.ReadShort(), 0x1234);
  EXPECT_EQ(s.ReadInt(), -2);
  EXPECT_EQ(s.ReadInt(), 0x12345678);
  EXPECT_FALSE(s.Eof());
  EXPECT_FLOAT_EQ(s.ReadFloat(), 1.5f);
  EXPECT_TRUE(s.Eof());
  EXPECT_EQ(s.Pos(), 15);
}

TEST_F(StreamTest, WrittenFileReadsBackAndLinesEndInCrLf) {
  const std::string path = Path("out");
  {
    Stream w = WriteFile(path);
    ASSERT_TRUE(w);
    w.WriteByte(200);
    w.WriteShort(0xBEEF);
    w.WriteInt(-5);
    w.WriteFloat(0.25f);
    w.WriteString("ab");
    w.WriteLine("line");
    // WriteString writes just the two characters, with no length or terminator, and WriteLine adds
    // CR LF: 1 + 2 + 4 + 4 + 2 + "line\r\n".
    EXPECT_EQ(w.Size(), 1 + 2 + 4 + 4 + 2 + 6);
    EXPECT_TRUE(w.Close());
    EXPECT_FALSE(w);
  }
  // Skipping the 11 bytes of numbers leaves the string and the line run together.
  EXPECT_EQ(Contents(path).substr(11), "abline\r\n");
  Stream r = ReadFile(path);
  EXPECT_EQ(r.ReadByte(), 200);
  EXPECT_EQ(r.ReadShort(), 0xBEEF);
  EXPECT_EQ(r.ReadInt(), -5);
  EXPECT_FLOAT_EQ(r.ReadFloat(), 0.25f);
  // The string written earlier runs into the following line, so they read back as one line.
  EXPECT_EQ(r.ReadLine(), "abline");
  EXPECT_TRUE(r.Eof());
}

TEST_F(StreamTest, WritingTruncatesAnExistingFile) {
  const std::string path = File("old", "a long old content");
  Stream w = WriteFile(path);
  w.WriteString("new");
  w.Close();
  EXPECT_EQ(Contents(path), "new");
}

// Backslashes are mapped before the file system is used. Path() reports the mapped form, and
// MakeDirectory returns true for a folder that already exists.
TEST_F(StreamTest, BackslashesMapToSlashes) {
  EXPECT_EQ(MapPath("level\\map1\\map"), "level/map1/map");
  ASSERT_TRUE(MakeDirectory(dir + "\\sub"));
  EXPECT_TRUE(MakeDirectory(dir + "/sub"));  // already there
  File("sub/data.txt", "x\r\n");
  Stream s = ReadFile(dir + "\\sub\\data.txt");
  ASSERT_TRUE(s);
  EXPECT_EQ(s.Path(), dir + "/sub/data.txt");
  EXPECT_EQ(s.ReadLine(), "x");
  EXPECT_TRUE(FileExists(dir + "\\sub\\data.txt"));
  EXPECT_FALSE(FileExists(dir + "\\sub\\nothing.txt"));
}

// ReadBytes returns at most what is left. A count of 2^40 at the end returns an empty string, and
// Seek sets an absolute position from the start.
TEST_F(StreamTest, ReadBytesStopsAtTheEnd) {
  Stream s = ReadFile(File("bytes", "abcdef"));
  EXPECT_EQ(s.ReadBytes(4), "abcd");
  EXPECT_EQ(s.ReadBytes(100), "ef");
  EXPECT_EQ(s.ReadBytes(size_t(1) << 40), "");  // an absurd count allocates nothing
  s.Seek(1);
  EXPECT_EQ(s.ReadBytes(2), "bc");
}

TEST_F(StreamTest, MissingFileTestsFalseAndRemembersWhy) {
  Stream s = ReadFile(dir + "/missing.txt");
  EXPECT_FALSE(s);
  EXPECT_EQ(s.Path(), dir + "/missing.txt");
  EXPECT_FALSE(s.Error().empty());
  Stream folder = ReadFile(dir);
  // Opening a folder for reading gives a stream that tests false.
  EXPECT_FALSE(folder);  // a folder is not a file
  std::string bytes = "kept";
  EXPECT_FALSE(LoadBytes(dir + "/missing.txt", bytes));
  // WriteFile does not create missing folders along the path.
  Stream nowhere = WriteFile(dir + "/no/such/folder/file");
  EXPECT_FALSE(nowhere);
}

// The temporary file is moved over the target and is gone afterwards. A target that does not exist
// yet is simply created, and backslash paths work.
TEST_F(StreamTest, ReplaceFileSwapsInTheNewContentInOneStep) {
  const std::string target = File("progress.xml", "old content");
  const std::string temp = File("progress.xml.tmp", "new content");
  ASSERT_TRUE(ReplaceFile(temp, target));
  EXPECT_EQ(Contents(target), "new content");
  EXPECT_FALSE(FileExists(temp));

  // Into a file that does not exist yet, through backslash paths.
  const std::string fresh = Path("fresh.xml");
  File("fresh.tmp", "first");
  ASSERT_TRUE(ReplaceFile(dir + "\\fresh.tmp", dir + "\\fresh.xml"));
  EXPECT_EQ(Contents(fresh), "first");
}

// For each case the reason and the path it concerns are reported. The source is named when it is
// missing or is a folder, and the target when it is a folder or its folder is missing. Neither
// file changes.
TEST_F(StreamTest, AReplaceThatCannotBeDoneLeavesTheTargetAsItWasAndSaysWhy) {
  const std::string target = File("kept.xml", "old content");
  ASSERT_TRUE(MakeDirectory(dir + "/sub"));
  const std::string temp = File("new.tmp", "new content");
  struct Case {
    std::string from, to, why, failed;
  };
  const std::vector<Case> cases = {
      {dir + "/no-such.tmp", target, "No such file or directory", dir + "/no-such.tmp"},
      {dir + "/sub", target, "not a plain file", dir + "/sub"},  // a folder is not a file to move in
      {temp, dir + "/sub", "Is a directory", dir + "/sub"},      // nor to move over
      {temp, dir + "/none/kept.xml", "No such file or directory", dir + "/none/kept.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from + " -> " + c.to);
    std::string why, failed;
    EXPECT_FALSE(ReplaceFile(c.from, c.to, &why, &failed));
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(failed, c.failed);
    EXPECT_EQ(Contents(target), "old content");
    EXPECT_EQ(Contents(temp), "new content");
  }
  EXPECT_FALSE(ReplaceFile(dir + "/no-such.tmp", target));  // the reason and the file are optional
}

TEST_F(StreamTest, DeleteFileRemovesAFileAndCountsAMissingOneAsGone) {
  const std::string path = File("gone", "x");
  // Deleting a second time still returns true, because a missing file counts as gone.
  EXPECT_TRUE(DeleteFile(path));
  EXPECT_FALSE(FileExists(path));
  EXPECT_TRUE(DeleteFile(path));
}

// Writing to /dev/full fails for lack of space. 3000 lines overflow the buffer, so the failure
// comes while writing; one short line fails only when Close flushes. Either way a checked stream
// does not exit, and Close returns false.
TEST_F(StreamTest, ACheckedStreamRemembersAFailedWriteInsteadOfEndingTheProgram) {
  // The disk is full: the writes fail when the buffer goes out, at the latest when closing.
  Stream full = WriteFileChecked("/dev/full");
  ASSERT_TRUE(full);
  for (int i = 0; i < 3000; ++i) full.WriteLine("a line that will never arrive");
  full.WriteByte(1);
  EXPECT_FALSE(full.Close());

  Stream small = WriteFileChecked("/dev/full");
  small.WriteLine("short");
  EXPECT_FALSE(small.Close());

  // A checked stream that could not be opened ignores writes.
  Stream nowhere = WriteFileChecked(dir + "/no/such/folder/file");
  EXPECT_FALSE(nowhere);
  nowhere.WriteLine("x");
  EXPECT_FALSE(nowhere.Close());

  // And one that works writes what it was given.
  const std::string path = Path("checked");
  Stream ok = WriteFileChecked(path);
  ok.WriteLine("fine");
  EXPECT_TRUE(ok.Close());
  EXPECT_EQ(Contents(path), "fine\r\n");
}

using StreamDeathTest = StreamTest;

// The file has three bytes: the second ReadShort needs two bytes at position 2, where only one is
// left, and ReadInt needs four. Each exits with status 1 and names the file.
TEST_F(StreamDeathTest, ReadingPastTheEndEndsTheProgramNamingTheFile) {
  const std::string path = File("short", "\x01\x02\x03");
  EXPECT_EXIT({
    Stream s = ReadFile(path);
    s.ReadShort();
    s.ReadShort();
  }, ::testing::ExitedWithCode(1), "short");
  EXPECT_EXIT({
    Stream s = ReadFile(path);
    s.ReadInt();
  }, ::testing::ExitedWithCode(1), "end of file .*short");
}

// Every use of a stream that failed to open, even Eof, is fatal and names the file.
TEST_F(StreamDeathTest, UsingAStreamThatCouldNotBeOpenedNamesTheFile) {
  const std::string path = dir + "/absent.dat";
  EXPECT_EXIT({
    Stream s = ReadFile(path);
    s.ReadByte();
  }, ::testing::ExitedWithCode(1), "absent\\.dat");
  EXPECT_EXIT({
    Stream s = ReadFile(path);
    s.ReadLine();
  }, ::testing::ExitedWithCode(1), "absent\\.dat");
  EXPECT_EXIT({
    Stream s = ReadFile(path);
    s.Eof();
  }, ::testing::ExitedWithCode(1), "absent\\.dat");
  EXPECT_EXIT({
    Stream s = WriteFile(dir + "/no/such/out.dat");
    s.WriteLine("x");
  }, ::testing::ExitedWithCode(1), "out\\.dat");
}

// An ordinary stream exits as soon as the full buffer is written out, without waiting for Close.
TEST_F(StreamDeathTest, AFailedWriteToAnOrdinaryStreamEndsTheProgramNamingTheFile) {
  EXPECT_EXIT({
    Stream s = WriteFile("/dev/full");
    for (int i = 0; i < 3000; ++i) s.WriteLine("a line that will never arrive");
  }, ::testing::ExitedWithCode(1), "/dev/full");
}

// Using a stream in the wrong direction is fatal and names its file.
TEST_F(StreamDeathTest, ReadingAWriteStreamOrWritingAReadStreamIsFatal) {
  const std::string path = File("rw", "abc");
  EXPECT_EXIT({
    Stream s = ReadFile(path);
    s.WriteByte(1);
  }, ::testing::ExitedWithCode(1), "rw");
  EXPECT_EXIT({
    Stream s = WriteFile(Path("w"));
    s.ReadByte();
  }, ::testing::ExitedWithCode(1), "w");
}

// The embedded newline becomes a space, so the message comes out as exactly one line followed by a
// single newline.
TEST(FatalDeathTest, PrintsOneLineAndExitsWithStatusOne) {
  EXPECT_EXIT(Fatal("Cannot load \"gfx/x.png\"\nsecond part"), ::testing::ExitedWithCode(1),
              "^Cannot load \"gfx/x.png\" second part\n$");
}

// Backslashes become slashes and the detail goes in parentheses; an empty detail is left out along
// with its parentheses.
TEST(FileErrorTest, NamesTheFileAsOnDiskThenTheReasonAndAnyDetail) {
  EXPECT_EQ(FileError("Maps\\Level\\Level1.Map", "cannot read the level data"),
            "Maps/Level/Level1.Map: cannot read the level data");
  EXPECT_EQ(FileError("gfx\\GUI.png", "cannot load the picture", "not a PNG file"),
            "gfx/GUI.png: cannot load the picture (not a PNG file)");
  EXPECT_EQ(FileError("Config.cfg", "display size 0 x 600", ""), "Config.cfg: display size 0 x 600");
}

TEST(DebugLogTest, KeepsLinesInOrder) {
  // The log builds up over the whole run, so only the part added by this test is compared.
  const size_t before = DebugLogText().size();
  DebugLog("AppSuspend");
  DebugLog("AppResume");
  EXPECT_EQ(DebugLogText().substr(before), "AppSuspend\nAppResume\n");
}

}  // namespace
}  // namespace platform
