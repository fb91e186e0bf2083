// Start-up: the settings file's fallback, the built-in font in place of a font file that cannot
// be loaded, and the one-line message that names a missing or broken file.
#include <gtest/gtest.h>

#include <filesystem>

#include "game.h"
#include "globals.h"
#include "platform/display.h"
#include "platform/font.h"
#include "platform/testing.h"
#include "script.h"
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
    EXPECT_EQ(Game.WMode, 0);
    EXPECT_EQ(Game.BloodOn, 1);
  }
}

TEST_F(StartUpTest, TheSettingsFileSetsDisplayAndBlood) {
  qtest::WriteBytes(kConfigFile, std::string("\x80\x02\xE0\x01\x00\x00", 6));
  StartUp();
  EXPECT_EQ(platform::DisplayWidth(), 640);
  EXPECT_EQ(platform::DisplayHeight(), 480);
  EXPECT_EQ(Game.BloodOn, 0);
}

TEST_F(StartUpTest, AFontFileThatCannotBeLoadedLeavesTheBuiltInFontAndTheGameGoesOn) {
  fs::remove("Fonts/Alexis 3D.ttf");
  qtest::WriteBytes("Fonts/Alexis 3D.ttf", "not a font");
  constexpr int W = 200, H = 150;  // the 400 x 300 window of the test folder
  qtest::Script script(
      {
          {"main menu", [] { return Game.Menu == 0; },
           [] {
             EXPECT_FALSE(Game.H1);
             EXPECT_FALSE(Game.H2);
             EXPECT_FALSE(Game.Font);
             // The built-in font: 8 units a character, 16 high.
             EXPECT_EQ(platform::TextWidth("Singleplayer"), 12 * 8);
             EXPECT_EQ(platform::TextHeight("Singleplayer"), 16);
             qtest::ClickButton(W, H - 50 + 12);  // a 16-unit hover box: 25 is too far up
           }},
          {"single player", [] { return Game.Menu == 1; },
           [] { qtest::ClickButton(W, H - 50 + 12); }},
          {"level choice", [] { return Game.Menu == 3; },
           [] { qtest::ClickButton(W - 200, H - 50 + 12); }},
          {"the first wave walks", [] { return Game.Auswahl == 1 && Game.Gegnerlist.Count() >= 3; },
           [] { platform::testing::PushWindowClose(); }},
      },
      3000);
  EXPECT_EQ(script.Run(), 0);
  EXPECT_TRUE(script.Done()) << "still waiting for: " << script.Waiting();
  EXPECT_EQ(Game.Ende, 1);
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
  };
  for (const auto& c : cases) {
    const std::string saved = qtest::ReadBytes(c.file);
    fs::remove(c.file);
    if (!c.bytes.empty()) qtest::WriteBytes(c.file, c.bytes);
    EXPECT_EXIT(StartUp(), ::testing::ExitedWithCode(1), c.message) << c.file;
    fs::remove(c.file);
    qtest::WriteBytes(c.file, saved);
  }
  // Settings files with a display size that cannot be opened: one line naming the file and size.
  const struct {
    const char* bytes;
    const char* message;
  } sizes[] = {
      {"\x00\x00\x58\x02\x00\x01", "^Config.cfg: cannot open a display of 0 x 600 \\(.+\\)\n$"},
      {"\x40\x9C\x2C\x01\x00\x01", "^Config.cfg: cannot open a display of 40000 x 300 \\(.+\\)\n$"},
      {"\x20\x03\x40\x9C\x20\x01", "^Config.cfg: cannot open a display of 800 x 40000 \\(.+\\)\n$"},
  };
  for (const auto& size : sizes) {
    qtest::WriteBytes(kConfigFile, std::string(size.bytes, 6));
    EXPECT_EXIT(StartUp(), ::testing::ExitedWithCode(1), size.message);
  }
  // A sheet too small for eight frames of 32 x 48.
  qtest::WritePng("gfx/Gegner.png", 64, 48, std::vector<uint32_t>(64 * 48, 0xFFFFFFFF));
  EXPECT_EXIT(StartUp(), ::testing::ExitedWithCode(1), "gfx/Gegner.png");
}

}  // namespace
