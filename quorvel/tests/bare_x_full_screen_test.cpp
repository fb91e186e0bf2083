// The real program in full screen on a bare X server (Xvfb, no window manager), as a player
// starts it: 1024 x 768 asked for on a 1920 x 1200 screen. The whole menu is on the screen, and
// the real pointer hits "Options" where the player sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "bare_x_server.h"
#include "platform/font.h"
#include "settings.h"
#include "test_support.h"

namespace {

using xvfbtest::Box;
using xvfbtest::ScreenShot;
using Clock = std::chrono::steady_clock;

constexpr int kScreenW = 1920, kScreenH = 1200;
constexpr int kGameW = 1024, kGameH = 768;
constexpr double kX = double(kScreenW) / kGameW, kY = double(kScreenH) / kGameH;

int R(uint32_t rgb) { return int(rgb >> 16 & 0xFF); }
int G(uint32_t rgb) { return int(rgb >> 8 & 0xFF); }
int B(uint32_t rgb) { return int(rgb & 0xFF); }
bool Lit(uint32_t rgb) { return R(rgb) > 128 || G(rgb) > 128 || B(rgb) > 128; }
bool Red(uint32_t rgb) { return R(rgb) > 200 && G(rgb) < 80 && B(rgb) < 80; }

// The box around the lit pixels in the screen rows of game rows [top, bottom) and screen
// columns [x0, x1); its width is 0 when nothing is lit there. `red` counts the red ones.
Box Ink(const ScreenShot& shot, double top, double bottom, int x0 = 0, int x1 = kScreenW,
        int* red = nullptr) {
  int left = x1, right = x0 - 1, high = kScreenH, low = -1;
  if (red) *red = 0;
  if (shot.width != kScreenW || shot.height != kScreenH) return Box{};
  for (int y = std::max(0, int(top * kY)); y < std::min(int(bottom * kY), kScreenH); ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint32_t rgb = shot.At(x, y);
      if (!Lit(rgb)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      high = std::min(high, y);
      low = std::max(low, y);
      if (red && Red(rgb)) ++*red;
    }
  }
  if (right < left) return Box{};
  return Box{left, high, right - left + 1, low - high + 1};
}

std::string Describe(const Box& b) {
  return std::to_string(b.w) + " x " + std::to_string(b.h) + " at " + std::to_string(b.x) + ", " +
         std::to_string(b.y);
}

class BareXFullScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string program = qtest::StartFolder() + "/quorvel";
    ASSERT_TRUE(std::filesystem::exists(program)) << "run from the game's folder: no " << program;
    std::string why;
    if (!x_.Start(kScreenW, kScreenH, why)) GTEST_SKIP() << why;
    folder_ = std::make_unique<qtest::GameFolder>(kGameW, kGameH);
    quorvel::Settings settings;
    settings.width = kGameW;
    settings.height = kGameH;
    settings.mode = 32;
    ASSERT_TRUE(quorvel::WriteSettings(folder_->Path() + "/Config.cfg", settings));
    x_.MovePointer(1, 1);  // away from every button
    xvfbtest::Launch launch;
    launch.argv = {program};
    launch.folder = folder_->Path();
    x_.ShowOnIt(launch);
    launch.output = folder_->Path() + "/output.txt";
    ASSERT_TRUE(game_.Start(launch));
  }
  void TearDown() override {
    game_.Stop();
    x_.Stop();
  }

  // The screen once `shows` holds for it (true), or after 20 s (false).
  bool Await(const std::function<bool(const ScreenShot&)>& shows, ScreenShot& shot) {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    for (;;) {
      shot = x_.Grab();
      if (shows(shot)) return true;
      int status = 0;
      if (Clock::now() > deadline || game_.Wait(0, status)) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
  }

  std::string GameOutput() const { return qtest::ReadBytes(folder_->Path() + "/output.txt"); }

  xvfbtest::BareXServer x_;
  std::unique_ptr<qtest::GameFolder> folder_;
  xvfbtest::ChildProcess game_;
};

TEST_F(BareXFullScreen, TheWholeMenuIsOnTheScreenAndOptionsIsHitWhereItIsDrawn) {
  const int W = kGameW / 2, H = kGameH / 2;
  // The menu as the game lays it out (font sizes, scales and positions of its main page).
  const std::string font = qtest::StartFolder() + "/Fonts/Alexis 3D.ttf";
  const platform::Font h1 = platform::LoadImageFont(font, 100);
  const platform::Font h2 = platform::LoadImageFont(font, 50);
  ASSERT_TRUE(h1 && h2);
  platform::SetImageFont(h1);
  const double titleW = platform::TextWidth("Quorvel-Towerdefense") * 0.5;
  const double titleH = platform::TextHeight("Quorvel-Towerdefense");
  platform::SetImageFont(h2);
  const double buttonH = platform::TextHeight("Options");
  const struct {
    const char* text;
    double top, height, width;  // game units
  } items[] = {
      {"title", H - 250.0, titleH, titleW},
      {"Singleplayer", H - 75.0, buttonH, platform::TextWidth("Singleplayer")},
      {"Options", H + 25.0, buttonH, platform::TextWidth("Options")},
      {"End Game", H + 125.0, buttonH, platform::TextWidth("End Game")},
  };
  platform::SetImageFont(platform::Font());

  ScreenShot shot;
  Box window;
  ASSERT_TRUE(Await([&](const ScreenShot& s) {
    return x_.WindowBox("Quorvel - TowerDefense", window) && Ink(s, 0, kGameH).w > 0;
  }, shot)) << "nothing on the screen; the game said: " << GameOutput();
  EXPECT_EQ(Describe(window), Describe(Box{0, 0, kScreenW, kScreenH}));

  // Every item in its place, centred and stretched as the screen is; nothing above or below.
  Box options;
  for (const auto& item : items) {
    SCOPED_TRACE(item.text);
    const Box ink = Ink(shot, item.top, item.top + item.height);
    ASSERT_GT(ink.w, 0);
    EXPECT_NEAR(ink.x + ink.w / 2.0, W * kX, 8.0) << Describe(ink);
    EXPECT_GT(ink.w, item.width * kX * 0.94) << Describe(ink);
    EXPECT_LT(ink.w, item.width * kX + 4) << Describe(ink);
    EXPECT_GT(ink.h, item.height * kY * 0.6) << Describe(ink);
    if (std::string(item.text) == "Options") options = ink;
  }
  EXPECT_EQ(Ink(shot, 0, items[0].top - 4).w, 0) << Describe(Ink(shot, 0, items[0].top - 4));
  const double bottom = items[3].top + items[3].height + 4;
  EXPECT_EQ(Ink(shot, bottom, kGameH).w, 0) << Describe(Ink(shot, bottom, kGameH));

  // The pointer on the drawn word, between its top and the bottom of its hover box (which ends
  // where the button is placed), lights it red, and the others stay white.
  const Box& o = options;
  x_.MovePointer(o.x + o.w / 2, int((o.y + (H + 50) * kY) / 2));
  const auto redIn = [&](const ScreenShot& s, int item) {
    int red = 0;
    Ink(s, items[item].top, items[item].top + items[item].height, 0, kScreenW, &red);
    return red;
  };
  EXPECT_TRUE(Await([&](const ScreenShot& s) { return redIn(s, 2) > 100; }, shot))
      << "\"Options\" is not lit under the pointer";
  EXPECT_EQ(redIn(shot, 1), 0);
  EXPECT_EQ(redIn(shot, 3), 0);

  // A click there opens the options page: its size and blood settings stand left and right of
  // the middle, in a row that the main page leaves empty.
  x_.Click(1);
  const auto optionsPage = [&](const ScreenShot& s) {
    return Ink(s, H - 12.0, H + 12.0, 0, kScreenW / 2 - 100).w > 0 &&
           Ink(s, H - 12.0, H + 12.0, kScreenW / 2 + 100, kScreenW).w > 0;
  };
  EXPECT_TRUE(Await(optionsPage, shot)) << "the click on \"Options\" did not open the options page";

  // Asked to end (SDL turns SIGTERM into a close request), the game ends normally.
  EXPECT_EQ(game_.Stop(10000), 0) << GameOutput();
}

}  // namespace
