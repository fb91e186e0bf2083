// Ovals on OpenGL (Mesa's, on a bare X server of the test's own) cover exactly the pixels the
// software renderer covers, the pixels whose centres lie inside them, turned or not, each blended
// once, though they go to the card as one outline of triangles rather than row by row (or, long
// and thin at a slant, as their rows in one draw).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bare_x_server.h"
#include "env_var.h"
#include "internal.h"
#include "oval_shape.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/math.h"
#include "platform/pixmap.h"
#include "render_internal.h"

namespace platform {
namespace {

class OpenGlOvals : public ::testing::Test {
 protected:
  static constexpr int kWidth = 400, kHeight = 300;
  void SetUp() override {
    std::string why;
    if (!server_.Start(640, 480, why)) GTEST_SKIP() << why;
    CloseDisplay();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);  // SDL's video starts again, on the X server this time
    xvfbtest::IgnoreLeaks(true);
    ignoringLeaks_ = true;
    driver_.emplace("SDL_VIDEODRIVER", "x11");
    display_.emplace("DISPLAY", server_.Display().c_str());
    renderer_.emplace("SDL_RENDER_DRIVER", "opengl");
    OpenDisplay(kWidth, kHeight);
    SDL_RendererInfo info{};
    ASSERT_TRUE(internal::Renderer());
    SDL_GetRendererInfo(internal::Renderer(), &info);
    ASSERT_STREQ(info.name, "opengl") << "no OpenGL on this X server";
  }
  void TearDown() override {
    CloseDisplay();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    renderer_.reset();
    display_.reset();
    driver_.reset();
    if (ignoringLeaks_) xvfbtest::IgnoreLeaks(false);
    server_.Stop();
  }

  // What one faded oval, drawn on black, covers against the rows the software renderer fills:
  // the pixels wrong (covered outside the rows, or inside them not once alike), the colour the
  // rows got, how many rows, and whether the card got an outline of them.
  struct Coverage {
    int wrong = 0;
    uint32_t once = 0;
    size_t rows = 0;
    bool outlined = false;
  };
  static Coverage DrawAndLook(double x, double y, double w, double h, double degrees) {
    SetBlend(SOLIDBLEND);
    SetClsColor(0, 0, 0);
    Cls();
    // Faded, so that a pixel covered twice shows.
    SetBlend(ALPHABLEND);
    SetAlpha(0.5);
    SetColor(255, 255, 255);
    SetHandle(w / 2, h / 2);
    SetRotation(degrees);
    DrawOval(x, y, w, h);
    SetRotation(0);
    SetHandle(0, 0);
    SetAlpha(1);
    const std::vector<uint32_t> screen = *GrabPixmap(0, 0, kWidth, kHeight).pixels;
    const double t = degrees * kDegToRad;
    render::ScreenOval oval{{static_cast<float>(x), static_cast<float>(y)},
                            {w / 2 * std::cos(t), w / 2 * std::sin(t)},
                            {-h / 2 * std::sin(t), h / 2 * std::cos(t)}};
    if (degrees == 0) oval = render::ScreenOval{{static_cast<float>(x), static_cast<float>(y)},
                                                {w / 2, 0}, {0, h / 2}};
    std::vector<SDL_Rect> rows;
    render::OvalRows(oval, render::g_state.clip, rows);
    std::vector<render::ScreenPoint> outline;
    Coverage seen;
    seen.outlined = render::OutlineOfRows(rows, outline);
    seen.rows = rows.size();
    std::vector<bool> inside(size_t(kWidth) * kHeight, false);
    for (const SDL_Rect& r : rows) {
      for (int px = r.x; px < r.x + r.w; ++px) inside[size_t(r.y) * kWidth + px] = true;
    }
    for (size_t k = 0; k < screen.size(); ++k) {
      if (!inside[k]) {
        seen.wrong += screen[k] != 0xFF000000u;
        continue;
      }
      if (!seen.once) seen.once = screen[k];
      seen.wrong += screen[k] != seen.once;
    }
    return seen;
  }

  xvfbtest::BareXServer server_;
  std::optional<EnvVar> driver_, display_, renderer_;
  bool ignoringLeaks_ = false;
};

TEST_F(OpenGlOvals, OvalsCoverThePixelsTheirRowsHoldOnce) {
  std::mt19937 rng(99);
  const auto real = [&rng](double from, double to) {
    return std::uniform_real_distribution<double>(from, to)(rng);
  };
  int outlined = 0, asRows = 0;
  for (int i = 0; i < 140; ++i) {
    // The last ones long and thin at a slant, where no outline fits and the rows go instead.
    const bool thin = i >= 120;
    const double size = i % 4 == 0 ? 500 : i % 4 == 1 ? 150 : 14;
    const double w = thin ? real(300, 500) : real(1, size), h = thin ? real(1, 3) : real(1, size);
    const double x = real(-50, 400), y = real(-50, 300);
    const double degrees = thin ? real(10, 80) : i % 2 ? real(0, 360) : 0;
    const Coverage seen = DrawAndLook(x, y, w, h, degrees);
    outlined += seen.outlined;
    asRows += !seen.outlined && seen.rows > 20;
    ASSERT_EQ(seen.wrong, 0) << "case " << i << ": " << w << " x " << h << " at " << x << ", " << y
                             << " turned " << degrees;
    if (seen.rows != 0) {
      EXPECT_GT(seen.once & 0xFF, 100u) << "case " << i;  // blended once: about half of white
      EXPECT_LT(seen.once & 0xFF, 160u) << "case " << i;
    }
  }
  EXPECT_GT(outlined, 90);
  EXPECT_GT(asRows, 5);
}

// Ovals drawn again, as a game does every frame, and moved by whole pixels are found among the
// kept ones: they still cover exactly their own pixels, also where the screen's edge cuts them
// differently once moved.
TEST_F(OpenGlOvals, OvalsDrawnAgainOrMovedCoverTheirOwnPixels) {
  struct Place {
    double x, y;
  };
  // First cut by the left edge, then whole, then cut by the left and the bottom.
  const Place kPlaces[] = {{20.25, 120.5},  {20.25, 120.5}, {150.25, 120.5},
                           {187.25, 131.5}, {5.25, 290.5},  {150.25, 120.5}};
  const double kTurns[] = {0, 33};
  for (const double degrees : kTurns) {
    for (const Place& at : kPlaces) {
      const Coverage seen = DrawAndLook(at.x, at.y, 120.5, 70, degrees);
      ASSERT_TRUE(seen.outlined);
      EXPECT_EQ(seen.wrong, 0) << "at " << at.x << ", " << at.y << " turned " << degrees;
    }
  }
}

}  // namespace
}  // namespace platform
