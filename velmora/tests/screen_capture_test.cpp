// The screenshots of the shipped game's plays: the folder they go to reaches the capturing
// program as one file name, whatever it holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "shipped_game.h"
#include "test_support.h"

namespace velmora {
namespace {

// A stand-in for the capturing program, first on PATH: it writes the arguments it got, one a
// line, beside itself.
class StandInCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string program = dir_.file("bin/import");
    testsupport::writeFile(program, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                        dir_.file("bin/got") + "\"\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    setenv("PATH", (dir_.file("bin") + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }
  testsupport::TempDir dir_;
  std::string oldPath_;
};

TEST_F(StandInCapture, AFolderWithASpaceQuoteOrSemicolonIsOneFileName) {
  for (const std::string folder : {"shots", "my shots", "it's \"here\"", "a; touch ran", "$(touch ran)"}) {
    SCOPED_TRACE(folder);
    const std::string file = dir_.file(folder) + "/level1_start.png";
    std::filesystem::remove(dir_.file("bin/got"));
    EXPECT_TRUE(testplay::captureScreen(file));
    EXPECT_EQ(testsupport::readFile(dir_.file("bin/got")), "-window\nroot\n" + file + "\n");
    EXPECT_FALSE(std::filesystem::exists("ran"));
    EXPECT_FALSE(std::filesystem::exists(dir_.file("ran")));
  }
}

}  // namespace
}  // namespace velmora
