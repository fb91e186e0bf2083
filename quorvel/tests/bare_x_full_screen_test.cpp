// The real program on a bare X server (Xvfb, no window manager) of 1920 x 1200, with the real
// pointer and keyboard: in full screen the whole menu is on the screen and the pointer hits
// "Options" where the player sees it; a click on the window the options page reopens is heard,
// and so is a quick click after the pause, whose click count SDL makes. The test's hand aims as
// a person's does: it presses only once the game has shown that the pointer reached the button,
// and 100 ms after that (SDL drops a press that comes with the window's focus).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
    ASSERT_TRUE(std::filesystem::exists(Program()))
        << "run from the game's folder: no " << Program();
    std::string why;
    if (!x_.Start(kScreenW, kScreenH, why)) GTEST_SKIP() << why;
  }
  void TearDown() override {
    game_.Stop();
    x_.Stop();
  }

  static std::string Program() { return qtest::StartFolder() + "/quorvel"; }

  // The game started at width x height, in full screen or in a window, with `env` added to its
  // environment.
  void StartGame(int width, int height, bool fullScreen = true,
                 const std::vector<std::pair<std::string, std::string>>& env = {}) {
    folder_ = std::make_unique<qtest::GameFolder>(width, height);
    quorvel::Settings settings;
    settings.width = uint16_t(width);
    settings.height = uint16_t(height);
    settings.mode = fullScreen ? 32 : 0;
    ASSERT_TRUE(quorvel::WriteSettings(folder_->Path() + "/Config.cfg", settings));
    x_.MovePointer(1, 1);  // away from every button
    xvfbtest::Launch launch;
    launch.argv = {Program()};
    launch.folder = folder_->Path();
    x_.ShowOnIt(launch);
    launch.setEnv.insert(launch.setEnv.end(), env.begin(), env.end());
    launch.output = folder_->Path() + "/output.txt";
    ASSERT_TRUE(game_.Start(launch));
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

  // A hand that moves the pointer to screen pixel (x, y), on a button, and rests there before it
  // presses: the button has lit up red under it (the game has seen the pointer there), and 100 ms
  // have passed since. False when it never lit.
  bool AimAtButton(int x, int y) {
    x_.MovePointer(x, y);
    ScreenShot shot;
    const bool lit = Await([&](const ScreenShot& s) {
      int red = 0;
      for (int sy = std::max(0, y - 25); sy < std::min(y + 25, s.height); ++sy) {
        for (int sx = std::max(0, x - 60); sx < std::min(x + 60, s.width); ++sx) {
          red += Red(s.At(sx, sy));
        }
      }
      return red > 20;
    }, shot);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return lit;
  }

  xvfbtest::BareXServer x_;
  std::unique_ptr<qtest::GameFolder> folder_;
  xvfbtest::ChildProcess game_;
};

TEST_F(BareXFullScreen, TheWholeMenuIsOnTheScreenAndOptionsIsHitWhereItIsDrawn) {
  ASSERT_NO_FATAL_FAILURE(StartGame(kGameW, kGameH));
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
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a hand at rest before it presses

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

// Whether screen pixels [x0, x1) x [y0, y1) show anything lit; `red` counts the red ones.
bool LitIn(const ScreenShot& shot, int x0, int y0, int x1, int y1, int* red = nullptr) {
  bool lit = false;
  if (red) *red = 0;
  for (int y = std::max(0, y0); y < std::min(y1, shot.height); ++y) {
    for (int x = std::max(0, x0); x < std::min(x1, shot.width); ++x) {
      const uint32_t rgb = shot.At(x, y);
      lit = lit || Lit(rgb);
      if (red && Red(rgb)) ++*red;
    }
  }
  return lit;
}

// Leaving full screen from the options page as a player does, with "Accept Changes" held about
// 80 ms: the window opens while the button is still down, and the release comes where the window
// is not. The first click on "Back" in the new window is heard.
TEST_F(BareXFullScreen, TheFirstClickAfterLeavingFullScreenIsHeard) {
  constexpr int kW = 800, kH = 600, W = kW / 2, H = kH / 2;
  ASSERT_NO_FATAL_FAILURE(StartGame(kW, kH));
  // Where the player aims at a button drawn at (x, y) (its hover box ends at y), on the screen
  // and in the window.
  const auto onScreen = [](int x, int y, int& sx, int& sy) {
    sx = x * kScreenW / kW;
    sy = (y - 25) * kScreenH / kH;
  };
  Box window;
  const auto windowShown = [&](const ScreenShot& s) {
    return x_.WindowBox("Quorvel - TowerDefense", window) && LitIn(s, 0, 0, s.width, s.height);
  };
  // The options page, by its size and blood settings left and right of the middle.
  const auto optionsPage = [&](const ScreenShot& s, const Box& b) {
    const int y0 = b.y + (H - 12) * b.h / kH, y1 = b.y + (H + 12) * b.h / kH;
    return LitIn(s, b.x, y0, b.x + b.w / 2 - 100, y1) &&
           LitIn(s, b.x + b.w / 2 + 100, y0, b.x + b.w, y1);
  };
  const auto click = [&](int x, int y) {
    ASSERT_TRUE(AimAtButton(x, y)) << "nothing lit under the pointer at " << x << ", " << y;
    x_.Click();
  };
  ScreenShot shot;
  ASSERT_TRUE(Await(windowShown, shot)) << "nothing on the screen; the game said: " << GameOutput();
  ASSERT_EQ(window.w, kScreenW) << "not in full screen";

  int x = 0, y = 0;
  onScreen(W, H + 50, x, y);
  ASSERT_NO_FATAL_FAILURE(click(x, y));  // "Options"
  ASSERT_TRUE(Await([&](const ScreenShot& s) { return optionsPage(s, window); }, shot));

  // "Yes" under "Fullscreen:" turns into the narrower "No".
  onScreen(W - 200, H + 125, x, y);
  const auto toggleInk = [&](const ScreenShot& s) {
    int left = kScreenW, right = 0;
    for (int sy = (H + 110) * kScreenH / kH; sy < (H + 140) * kScreenH / kH; ++sy) {
      for (int sx = 0; sx < kScreenW / 2; ++sx) {
        if (!Lit(s.At(sx, sy))) continue;
        left = std::min(left, sx);
        right = std::max(right, sx);
      }
    }
    return right - left;
  };
  const int yesWidth = toggleInk(x_.Grab());
  ASSERT_NO_FATAL_FAILURE(click(x, y));
  ASSERT_TRUE(Await([&](const ScreenShot& s) { return toggleInk(s) < yesWidth - 10; }, shot))
      << "full screen was not switched off";

  onScreen(W, H + 200, x, y);  // "Accept Changes", below where the window will end
  ASSERT_TRUE(AimAtButton(x, y)) << "\"Accept Changes\" is not lit under the pointer";
  // Held about 80 ms, and at least until the game has taken the press: it saves the settings
  // just before it reopens the display, so the button is still down as the full screen goes.
  const std::string config = folder_->Path() + "/Config.cfg";
  const auto pressed = Clock::now();
  x_.Press();
  const auto saved = [&] { return quorvel::ReadSettings(config).mode == 0; };
  while (!saved() && Clock::now() < pressed + std::chrono::seconds(20)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::this_thread::sleep_until(pressed + std::chrono::milliseconds(80));
  x_.Release();
  ASSERT_TRUE(saved()) << "the press on \"Accept Changes\" was not taken";
  ASSERT_TRUE(Await([&](const ScreenShot& s) { return windowShown(s) && window.w == kW; }, shot))
      << "no window after leaving full screen";
  ASSERT_EQ(window.h, kH);
  ASSERT_GT(y, window.y + window.h) << "the release would reach the window";

  // "Back" lights up under the pointer, and one click on it leaves the options page.
  const int backX = window.x + W, backY = window.y + H + 250 - 25;
  x_.MovePointer(backX, backY);
  int red = 0;
  ASSERT_TRUE(Await([&](const ScreenShot& s) {
    LitIn(s, backX - 50, backY - 25, backX + 50, backY + 25, &red);
    return red > 50;
  }, shot)) << "\"Back\" is not lit under the pointer";
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a hand at rest before it presses
  x_.Click();
  const auto mainPage = [&](const ScreenShot& s) {
    return !optionsPage(s, window) &&
           LitIn(s, window.x + W - 50, window.y + H - 70, window.x + W + 50, window.y + H - 55);
  };
  EXPECT_TRUE(Await(mainPage, shot)) << "the first click on \"Back\" was not heard";
  EXPECT_EQ(game_.Stop(10000), 0) << GameOutput();
}

// A quick click just after the pause, as SDL counts it (the second of a double-click with the
// click on the pause overlay): Escape, a click where no option is, Escape, and 0.15 s later a
// click on a free cell builds there.
// NOTE: SDL counts two presses as quick by the times its event pump takes them, which a busy
// machine can stretch past its double-click time (0.5 s). The game is given a minute for it, so
// the two presses in one spot form a run of quick clicks however the machine runs; the clicks
// before them lie far apart, so that none continues a run.
TEST_F(BareXFullScreen, AQuickClickJustAfterThePauseBuilds) {
  constexpr int kW = 800, kH = 600, W = kW / 2, H = kH / 2;
  ASSERT_NO_FATAL_FAILURE(StartGame(kW, kH, false, {{"SDL_MOUSE_DOUBLE_CLICK_TIME", "60000"}}));
  Box window;
  ScreenShot shot;
  ASSERT_TRUE(Await([&](const ScreenShot& s) {
    return x_.WindowBox("Quorvel - TowerDefense", window) &&
           LitIn(s, window.x, window.y, window.x + window.w, window.y + window.h);
  }, shot)) << "nothing on the screen; the game said: " << GameOutput();
  ASSERT_EQ(window.w, kW);
  // Display units to the screen.
  const auto at = [&](int x, int y) { x_.MovePointer(window.x + x, window.y + y); };
  const auto click = [&](int x, int y) {
    ASSERT_TRUE(AimAtButton(window.x + x, window.y + y))
        << "nothing lit under the pointer at " << x << ", " << y;
    x_.Click();
  };
  const auto litAt = [&](const ScreenShot& s, int x0, int y0, int x1, int y1) {
    return LitIn(s, window.x + x0, window.y + y0, window.x + x1, window.y + y1);
  };
  // Each page by a row only it shows.
  ASSERT_NO_FATAL_FAILURE(click(W - 60, H - 75));  // "Singleplayer"
  ASSERT_TRUE(Await([&](const ScreenShot& s) {
    return litAt(s, W - 50, H - 70, W + 50, H - 55) && !litAt(s, W - 50, H + 35, W + 50, H + 60);
  }, shot)) << "no single player page";
  ASSERT_NO_FATAL_FAILURE(click(W + 60, H - 75));  // "Levelauswahl"
  ASSERT_TRUE(Await([&](const ScreenShot& s) { return litAt(s, W - 260, H - 15, W - 140, H + 10); },
                    shot)) << "no level choice";  // by "Level2"
  ASSERT_NO_FATAL_FAILURE(click(W - 200, H - 75));  // "Level1"
  // The level's light grey, before the pointer moves on (a move in the same frame would take the
  // pointer off the button before the press is read).
  ASSERT_TRUE(Await([&](const ScreenShot& s) {
    return s.At(window.x + 5, window.y + kH - 5) == 0xC8C8C8;
  }, shot)) << "no level";

  // The cell under the spot between the pause options, by the colour of the cursor on it: green
  // while it is free, red once a turret stands there.
  const int cellX = W / 32 * 32, cellY = 250 / 32 * 32;
  const auto cursor = [&](const ScreenShot& s, uint32_t rgb) {
    int count = 0;
    for (int y = cellY + 2; y < cellY + 20; ++y) {
      for (int x = cellX + 2; x < cellX + 30; ++x) count += s.At(window.x + x, window.y + y) == rgb;
    }
    return count > 50;
  };
  at(W, 250);
  ASSERT_TRUE(Await([&](const ScreenShot& s) { return cursor(s, 0x00FF00); }, shot))
      << "no level with a free cell under the pointer";

  x_.TapKey("Escape");
  ASSERT_TRUE(Await([&](const ScreenShot& s) { return !cursor(s, 0x00FF00); }, shot))
      << "no pause";
  const auto hold = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  x_.Press();
  hold(80);
  x_.Release();
  hold(100);
  x_.TapKey("Escape");
  ASSERT_TRUE(Await([&](const ScreenShot& s) { return cursor(s, 0x00FF00); }, shot))
      << "the pause did not end";
  hold(150);
  x_.Press();
  hold(80);
  x_.Release();
  EXPECT_TRUE(Await([&](const ScreenShot& s) { return cursor(s, 0xFF0000); }, shot))
      << "the click 0.15 s after the pause built nothing";
  EXPECT_EQ(game_.Stop(10000), 0) << GameOutput();
}

}  // namespace
