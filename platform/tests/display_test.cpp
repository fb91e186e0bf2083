// Opening the display: a full screen shown in another mode scales the picture and the polled
// pointer alike, sizes that cannot be opened are refused with a reason, SDL's stand-in drivers
// serve only when asked for by name, OpenGL drawn by the processor gives way to SDL's software
// renderer, and a frame that asks for vsync waits for the refresh, but never on the test clock.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "internal.h"
#include "platform/draw.h"
#include "platform/events.h"
#include "platform/input.h"
#include "platform/testing.h"
#include "render_test_util.h"

namespace platform {
namespace {

class ScaledFullScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    testing::ResetHooks();
    OpenDisplay(800, 600, 32);
    testing::ResetInput();
    SDL_GetWindowSize(internal::Window(), &windowW_, &windowH_);
    // The dummy driver offers one mode, larger than 800 x 600.
    if (windowW_ == 800 && windowH_ == 600) GTEST_SKIP() << "the driver gave 800 x 600 itself";
  }
  void TearDown() override {
    CloseDisplay();
    testing::ResetHooks();
    testing::ResetInput();
  }
  int windowW_ = 0, windowH_ = 0;
};

TEST_F(ScaledFullScreen, CoversThePixelsOfTheModeShown) {
  EXPECT_EQ(DisplayWidth(), 800);
  EXPECT_EQ(DisplayHeight(), 600);
  EXPECT_EQ(DisplayPixelWidth(), windowW_);
  EXPECT_EQ(DisplayPixelHeight(), windowH_);
}

TEST(DisplayPixels, AreTheDisplaySizeInAWindowAndNoneWithoutADisplay) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  for (const auto& size : {std::pair{640, 480}, std::pair{1024, 600}}) {
    OpenDisplay(size.first, size.second);
    EXPECT_EQ(DisplayPixelWidth(), size.first);
    EXPECT_EQ(DisplayPixelHeight(), size.second);
    CloseDisplay();
    EXPECT_EQ(DisplayPixelWidth(), 0);
    EXPECT_EQ(DisplayPixelHeight(), 0);
  }
}

TEST_F(ScaledFullScreen, ThePolledPointerIsInTheUnitsDrawingUses) {
  ASSERT_EQ(DisplayWidth(), 800);
  ASSERT_EQ(DisplayHeight(), 600);
  const struct {
    int windowX, windowY;  // as fractions of the window: numerator over 4
  } quarters[] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 4}};
  for (const auto& q : quarters) {
    const int wx = windowW_ * q.windowX / 4, wy = windowH_ * q.windowY / 4;
    testing::PushMouseMove(wx, wy);
    EXPECT_EQ(MouseX(), 800 * q.windowX / 4) << wx;
    EXPECT_EQ(MouseY(), 600 * q.windowY / 4) << wy;
  }
  // The last window pixel is the last display unit, and outside stays outside.
  testing::PushMouseMove(windowW_ - 1, windowH_ - 1);
  EXPECT_EQ(MouseX(), 799);
  EXPECT_EQ(MouseY(), 599);
  testing::PushMouseMove(-1, -1);
  EXPECT_EQ(MouseX(), -1);
  EXPECT_EQ(MouseY(), -1);
}

TEST_F(ScaledFullScreen, EventsCarryTheUnitsDrawingUsesToo) {
  int seenX = -1, seenY = -1;
  AddHook([&](int, Event* e, void*) {
    if (e->id == EVENT_MOUSEMOVE) {
      seenX = e->x;
      seenY = e->y;
    }
    return e;
  }, nullptr, 1);
  testing::PushMouseMove(windowW_ / 2, windowH_ / 2);
  EXPECT_EQ(MouseX(), 400);
  EXPECT_EQ(seenX, 400);
  EXPECT_EQ(seenY, 300);
  testing::PushMouseDown(MOUSE_LEFT, windowW_ - 1, windowH_ - 1);
  EXPECT_EQ(MouseHit(MOUSE_LEFT), 1);
  EXPECT_EQ(seenX, 400) << "a press is no move";
}

TEST_F(ScaledFullScreen, WhatIsDrawnUnderThePointerIsWhereThePointerIs) {
  // Small boxes drawn at the polled pointer: the screen pixel under the real pointer is inside.
  const std::vector<std::pair<int, int>> points = {{10, 10}, {windowW_ / 3, windowH_ / 5},
                                                   {windowW_ - 12, windowH_ - 9}};
  for (const auto& [wx, wy] : points) {
    SetClsColor(0, 0, 0);
    Cls();
    testing::PushMouseMove(wx, wy);
    SetBlend(SOLIDBLEND);
    SetColor(255, 255, 255);
    DrawRect(MouseX(), MouseY(), 2, 2);
    EXPECT_EQ(GrabPixmap(wx, wy, 1, 1).Read(0, 0), 0xFFFFFFFFu) << wx << ", " << wy;
    // Not a box that covers everything: two units further the screen is still black.
    const int farX = wx + 3 * windowW_ / 800 + 1;
    EXPECT_EQ(GrabPixmap(farX, wy, 1, 1).Read(0, 0), 0xFF000000u) << farX << ", " << wy;
  }
}

TEST(DisplayRefusal, SizesThatCannotBeOpenedGiveAReasonAndLeaveNoDisplay) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  const struct {
    int w, h, depth;
  } sizes[] = {{0, 600, 0}, {800, 0, 32}, {-5, -5, 0}, {40000, 300, 0}, {300, 40000, 32}};
  for (const auto& s : sizes) {
    std::string error;
    EXPECT_FALSE(TryOpenDisplay(s.w, s.h, s.depth, 0, 0, error)) << s.w << " x " << s.h;
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(DisplayIsOpen());
  }
  std::string error;
  EXPECT_TRUE(TryOpenDisplay(320, 200, 0, 0, 0, error)) << error;
  EXPECT_EQ(DisplayWidth(), 320);
  CloseDisplay();
  EXPECT_EXIT(OpenDisplay(40000, 300), ::testing::ExitedWithCode(1),
              "^Cannot open a display of 40000 x 300: .+\n$");
}

TEST(StandInDrivers, ServeOnlyWhenAskedForByName) {
  const struct {
    const char* driver;
    const char* requested;
    bool allowed;
  } cases[] = {
      {"dummy", "dummy", true},         {"offscreen", "offscreen", true},
      {"offscreen", nullptr, false},    {"offscreen", "", false},
      {"offscreen", "x11", false},      {"dummy", "x11,dummy", true},
      {"dummy", "DUMMY", true},         {"offscreen", "off", false},
      {"dummy", "dummyx", false},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(internal::IsStandInVideoDriver(c.driver));
    EXPECT_EQ(internal::VideoDriverAskedFor(c.driver, c.requested), c.allowed)
        << c.driver << " / " << (c.requested ? c.requested : "(unset)");
  }
  EXPECT_FALSE(internal::IsStandInVideoDriver("x11"));
  EXPECT_FALSE(internal::IsStandInVideoDriver("wayland"));
  EXPECT_FALSE(internal::IsStandInVideoDriver(nullptr));
}

TEST(RendererChoice, OpenGlDrawnByTheProcessorGivesWayUnlessTheEnvironmentChoseARenderer) {
  const char* const llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
  const struct {
    const char* renderer;    // the one SDL made
    const char* glRenderer;  // its OpenGL's renderer string; nullptr: none
    const char* chosen;      // SDL_RENDER_DRIVER or SDL's hint; nullptr: unset
    bool software;
  } cases[] = {
      // Mesa's rasterisers on the processor, by any of SDL's OpenGL renderers.
      {"opengl", llvmpipe, nullptr, true},
      {"opengles2", "llvmpipe (LLVM 11.0.1, 128 bits)", nullptr, true},
      {"opengl", "softpipe", nullptr, true},
      {"opengl", "Gallium 0.4 on llvmpipe (LLVM 3.4, 256 bits)", nullptr, true},
      {"opengl", "Software Rasterizer", nullptr, true},
      {"opengl", "swrast", nullptr, true},
      {"opengl", llvmpipe, "", true},
      // Graphics cards keep OpenGL, the one built with LLVM too.
      {"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", nullptr, false},
      {"opengl", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", nullptr,
       false},
      {"opengl", "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", nullptr, false},
      // A renderer chosen in the environment wins.
      {"opengl", llvmpipe, "opengl", false},
      {"opengles2", llvmpipe, "opengles2", false},
      // Nothing to trade: already software, or an OpenGL that did not say what it is.
      {"software", nullptr, nullptr, false},
      {"opengl", nullptr, nullptr, false},
      {"opengl", "", nullptr, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(internal::PreferSoftwareRenderer(c.renderer, c.glRenderer, c.chosen), c.software)
        << c.renderer << " / " << (c.glRenderer ? c.glRenderer : "(no OpenGL)") << " / "
        << (c.chosen ? c.chosen : "(nothing chosen)");
  }
}

TEST(RendererChoice, AProbeThatFoundNoGraphicsCardMeansTheSoftwareRendererUnlessChosen) {
  using internal::ProbedRenderer;
  const ProbedRenderer llvmpipe{"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", ""};
  const ProbedRenderer card{"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", ""};
  const ProbedRenderer software{"software", "", ""};
  const ProbedRenderer none{"", "", "Couldn't find matching render driver"};
  const ProbedRenderer gles{"opengles2", "llvmpipe (LLVM 11.0.1, 128 bits)", ""};
  const ProbedRenderer gpuGles{"opengles2", "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", ""};
  const struct {
    const char* what;
    const ProbedRenderer* probed;  // nullptr: failed, died or late
    const char* chosen;            // SDL_RENDER_DRIVER or SDL's hint; nullptr: unset
    bool software;
  } cases[] = {
      {"no answer", nullptr, nullptr, true},
      {"no answer, nothing chosen", nullptr, "", true},
      {"no renderer at all", &none, nullptr, true},
      {"SDL's default is already software", &software, nullptr, true},
      {"OpenGL drawn by the processor", &llvmpipe, nullptr, true},
      {"OpenGL ES drawn by the processor", &gles, nullptr, true},
      {"a graphics card", &card, nullptr, false},
      {"a graphics card through OpenGL ES", &gpuGles, nullptr, false},
      {"no answer, OpenGL chosen", nullptr, "opengl", false},
      {"processor, OpenGL chosen", &llvmpipe, "opengl", false},
      {"no renderer, software chosen", &none, "software", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(internal::SoftwareRendererAfterProbe(c.probed, c.chosen), c.software) << c.what;
  }
}

TEST(RendererChoice, AStandInVideoDriverAsksNoProbe) {
  // The tests' own driver: a probe would only slow every test that opens a display.
  CloseDisplay();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  const char* const set = std::getenv("SDL_VIDEODRIVER");
  const std::string previous = set ? set : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const int probes = internal::RendererProbesMade();
  OpenDisplay(320, 200);
  EXPECT_EQ(internal::RendererProbesMade(), probes);
  CloseDisplay();
  if (previous.empty()) unsetenv("SDL_VIDEODRIVER");
  else setenv("SDL_VIDEODRIVER", previous.c_str(), 1);
}

TEST(FramePacing, AFrameAskingForVsyncWaitsForTheRefreshExceptOnTheTestClock) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  OpenDisplay(320, 200);
  SDL_Renderer* const renderer = internal::Renderer();
  ASSERT_NE(renderer, nullptr);
  SDL_RendererInfo info{};
  ASSERT_EQ(SDL_GetRendererInfo(renderer, &info), 0);
  ASSERT_STREQ(info.name, "software");
  const auto waits = [&] {
    SDL_GetRendererInfo(renderer, &info);
    return (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  };
  // SDL's software renderer cannot wait for the screen itself; SDL then waits out the refresh
  // interval at each present.
  Flip(true);
  EXPECT_TRUE(waits());
  Flip(false);
  EXPECT_FALSE(waits());
  testing::UseManualClock(true);
  Flip(true);
  EXPECT_FALSE(waits()) << "the test clock paces the frames itself";
  testing::UseManualClock(false);
  CloseDisplay();
}

TEST(StandInDrivers, WithNoScreenToShowOnTheLineNamesTheDisplayTriedAndWhy) {
  // A machine with a video device could open a real screen here.
  if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "this machine has a video device";
  // An X display number that no server here answers on.
  if (std::filesystem::exists("/tmp/.X11-unix/X4711")) GTEST_SKIP() << ":4711 is taken";
  const std::string unreached = "No display to open: the X display \":4711\" could not be reached";
  const struct {
    const char* display;  // nullptr: unset
    const char* driver;   // SDL_VIDEODRIVER; nullptr: unset
    std::string line;     // SDL's reason in brackets
  } cases[] = {
      {":4711", nullptr, unreached + " \\(.+\\)\n"},
      {":4711", "x11", unreached + " \\(.+\\)\n"},
      {nullptr, nullptr,
       "No display to open: DISPLAY is not set and no video device could be used\n"},
      {nullptr, "x11", "No display to open: the video driver \"x11\" could not be used \\(.+\\)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.display ? c.display : "no DISPLAY") + ", driver " +
                 (c.driver ? c.driver : "unset"));
    EXPECT_EXIT(
        {
          SDL_QuitSubSystem(SDL_INIT_VIDEO);
          if (c.driver) setenv("SDL_VIDEODRIVER", c.driver, 1);
          else unsetenv("SDL_VIDEODRIVER");
          if (c.display) setenv("DISPLAY", c.display, 1);
          else unsetenv("DISPLAY");
          unsetenv("WAYLAND_DISPLAY");
          OpenDisplay(320, 200);
        },
        ::testing::ExitedWithCode(1), c.line);
  }
}

}  // namespace
}  // namespace platform
