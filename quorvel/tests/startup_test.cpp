// Start-up: the settings file's fallback and the one-line message that names a missing or
// broken picture or font.
#include <gtest/gtest.h>

#include <filesystem>

#include "game.h"
#include "globals.h"
#include "platform/display.h"
#include "settings.h"
#include "test_support.h"

namespace fs = std::filesystem;
using namespace quorvel;

namespace {

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::make_unique<qtest::GameFolder>();
    fs::current_path(folder_->Path());
    qtest::ResetSession();
  }
  void TearDown() override {
    platform::CloseDisplay();
    fs::current_path(qtest::StartFolder());
    folder_.reset();
  }
  std::unique_ptr<qtest::GameFolder> folder_;
};

TEST_F(StartUpTest, AMissingOrShortSettingsFileStartsAnEightHundredWindowWithBlood) {
  for (const char* bytes : {"", "\x40\x01\xF0"}) {
    fs::remove(kConfigFile);
    if (*bytes) qtest::WriteBytes(kConfigFile, bytes);
    ResetGlobals();
    StartUp();
    EXPECT_EQ(platform::DisplayWidth(), 800);
    EXPECT_EQ(platform::DisplayHeight(), 600);
    EXPECT_EQ(WMode, 0);
    EXPECT_EQ(BloodOn, 1);
  }
}

TEST_F(StartUpTest, TheSettingsFileSetsDisplayAndBlood) {
  qtest::WriteBytes(kConfigFile, std::string("\x80\x02\xE0\x01\x00\x00", 6));
  StartUp();
  EXPECT_EQ(platform::DisplayWidth(), 640);
  EXPECT_EQ(platform::DisplayHeight(), 480);
  EXPECT_EQ(BloodOn, 0);
}

using StartUpDeathTest = StartUpTest;

TEST_F(StartUpDeathTest, AMissingOrBrokenPictureOrFontEndsWithItsName) {
  const struct {
    const char* file;
    std::string bytes;  // empty: the file is removed
    const char* message;
  } cases[] = {
      {"gfx/Gegner.png", "", "gfx/Gegner.png"},
      {"gfx/GegnerR.png", "not a picture", "gfx/GegnerR.png"},
      {"gfx/Tower/Geschuetz4.png", "", "gfx/Tower/Geschuetz4.png"},
      {"Fonts/Alexis 3D.ttf", "", "Fonts/Alexis 3D.ttf"},
      {"Fonts/Alexis 3D.ttf", "not a font", "Fonts/Alexis 3D.ttf"},
  };
  for (const auto& c : cases) {
    const std::string saved = qtest::ReadBytes(c.file);
    fs::remove(c.file);
    if (!c.bytes.empty()) qtest::WriteBytes(c.file, c.bytes);
    EXPECT_EXIT(StartUp(), ::testing::ExitedWithCode(1), c.message) << c.file;
    fs::remove(c.file);
    qtest::WriteBytes(c.file, saved);
  }
  // A settings file with no display size.
  qtest::WriteBytes(kConfigFile, std::string("\x00\x00\x58\x02\x00\x01", 6));
  EXPECT_EXIT(StartUp(), ::testing::ExitedWithCode(1), "Config.cfg");
  // A sheet too small for eight frames of 32 x 48.
  qtest::WritePng("gfx/Gegner.png", 64, 48, std::vector<uint32_t>(64 * 48, 0xFFFFFFFF));
  EXPECT_EXIT(StartUp(), ::testing::ExitedWithCode(1), "gfx/Gegner.png");
}

}  // namespace
