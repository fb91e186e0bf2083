// Screen fades: the four curves in both directions, when a fade finishes, the opacity it starts
// with, and what its cover looks like on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/view_fade_effect.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/pixmap.h"

namespace velmora {
namespace {

using Fade = TViewFadeEffect;

struct CurveCase {
  uint8_t curve;
  double atQuarterIn;  // opacity of a fade in after a quarter of its time
  double atHalf;       // the same for both directions halfway
};

TEST(ViewFadeEffect, CurvesFollowTheTable) {
  const std::vector<CurveCase> cases = {
      {Fade::FADECALC_LINEAR, 0.75, 0.5},
      {Fade::FADECALC_SIN, 0.9238795, 0.7071068},
      {Fade::FADECALC_EXP, 0.5625, 0.25},
      {Fade::FADECALC_SQR, 0.8660254, 0.7071068},
  };
  for (const CurveCase& c : cases) {
    SCOPED_TRACE("curve " + std::to_string(c.curve));
    auto in = Fade::Create(Fade::FADEDIR_IN, 1000, c.curve, 0xFFFFFFFF);
    EXPECT_DOUBLE_EQ(in->fade, 1);  // the starting opacity, without any process
    in->process(250);
    EXPECT_NEAR(in->fade, c.atQuarterIn, 1e-6);
    in->process(250);
    EXPECT_NEAR(in->fade, c.atHalf, 1e-6);

    auto out = Fade::Create(Fade::FADEDIR_OUT, 1000, c.curve, 0xFFFFFFFF);
    EXPECT_DOUBLE_EQ(out->fade, 0);
    out->process(500);
    EXPECT_NEAR(out->fade, c.atHalf, 1e-6);
    out->process(5000);  // far past the end: finished at once, at the end value
    EXPECT_TRUE(out->isFinished());
    EXPECT_DOUBLE_EQ(out->progress, 1);
    EXPECT_DOUBLE_EQ(out->fade, 1);
  }
  // One percent into a square-root fade out is already a tenth.
  auto sqr = Fade::Create(Fade::FADEDIR_OUT, 2000, Fade::FADECALC_SQR, 0xFF000000);
  sqr->process(20);
  EXPECT_NEAR(sqr->fade, 0.1, 1e-12);
}

TEST(ViewFadeEffect, FinishesOnlyPastItsDurationAndStartsAgainOnReset) {
  auto fade = Fade::Create(Fade::FADEDIR_IN, 2000, Fade::FADECALC_LINEAR, 0xFFFFFFFF);
  for (int i = 0; i < 80; ++i) fade->process(25);
  EXPECT_DOUBLE_EQ(fade->progress, 1);
  EXPECT_DOUBLE_EQ(fade->fade, 0);
  EXPECT_FALSE(fade->isFinished());  // exactly at the end is not past it
  fade->process(25);
  EXPECT_TRUE(fade->isFinished());
  fade->process(25);
  EXPECT_DOUBLE_EQ(fade->fade, 0);

  fade->reset();
  EXPECT_FALSE(fade->isFinished());
  EXPECT_DOUBLE_EQ(fade->fade, 1);
  EXPECT_DOUBLE_EQ(fade->timecounter, 0);
}

TEST(ViewFadeEffect, TheCoverIsTheColourAtTheFadesOpacityWhateverItsAlphaByte) {
  platform::OpenDisplay(800, 600);
  struct DrawCase {
    uint32_t color;
    double fade;
    uint32_t pixel;  // over black
  };
  const std::vector<DrawCase> cases = {
      {0x00FFFFFF, 1.0, 0xFFFFFFFF},  // alpha byte 0: still white
      {0xFFFFFFFF, 0.0, 0xFF000000},
      {0x80FF0000, 1.0, 0xFFFF0000},
      {0xFF00FF00, 0.5, 0xFF008000},
  };
  for (const DrawCase& c : cases) {
    platform::SetClsColor(0, 0, 0);
    platform::Cls();
    auto fade = Fade::Create(Fade::FADEDIR_IN, 100, Fade::FADECALC_LINEAR, c.color);
    fade->fade = c.fade;
    platform::SetBlend(platform::SOLIDBLEND);
    fade->draw();
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{799, 599}, std::pair{400, 300}}) {
      const uint32_t got = platform::GrabPixmap(x, y, 1, 1).Read(0, 0);
      EXPECT_NEAR(static_cast<int>((got >> 8) & 0xFF), static_cast<int>((c.pixel >> 8) & 0xFF), 1);
      EXPECT_EQ(got & 0xFF00FF, c.pixel & 0xFF00FF);
    }
    // Alpha blending, opacity 1 and white stay behind.
    EXPECT_EQ(platform::GetBlend(), platform::ALPHABLEND);
    EXPECT_EQ(platform::GetAlpha(), 1.0);
    int r = 0, g = 0, b = 0;
    platform::GetColor(r, g, b);
    EXPECT_EQ(r + g + b, 3 * 255);
  }
  platform::CloseDisplay();
}

}  // namespace
}  // namespace velmora
