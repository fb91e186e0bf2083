// An audit of drawn copies: many random ones (seeded, so a failure comes back), placed at
// fractions of pixels, scaled, mirrored and turned or not, in viewports, under every blend, white
// and coloured, opaque and faded, smoothed and not, each drawn three times in a row as a game
// draws a frame after another, must give every time the pixels they give with kept copies off;
// and a copy too large for SDL must give them cut, a thin one (under a pixel one way) too.
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "copy_clip.h"
#include "copy_test_scene.h"
#include "render_internal.h"
#include "render_test_util.h"

using namespace platform;
using rtest::Case;
using rtest::Style;
using rtest::Viewport;

namespace {

class CopyAudit : public rtest::DisplayTest {
 protected:
  void TearDown() override {
    render::SetLargestSoftwareCopy(0);
    render::UseTransformedCopies(true);
    rtest::DisplayTest::TearDown();
  }
};

// One random copy: its picture, placing, look, viewport, and the display's virtual size.
struct RandomCopy {
  int picture;
  Case c;
  Style style;
  Viewport view;
  bool virtualScreen;  // drawn on a 160 x 120 virtual screen, every copy scaled
};

std::string Describe(const RandomCopy& d) {
  std::ostringstream out;
  out << "picture " << d.picture << ", rotation " << d.c.rotation << ", scale " << d.c.sx << " "
      << d.c.sy << ", at " << d.c.x << " " << d.c.y << ", handle " << d.c.hx << " " << d.c.hy
      << ", blend " << d.style.blend << ", colour " << d.style.r << " " << d.style.g << " "
      << d.style.b << ", alpha " << d.style.alpha << ", viewport " << d.view.x << " " << d.view.y
      << " " << d.view.w << " " << d.view.h << (d.virtualScreen ? ", virtual 160 x 120" : "");
  return out.str();
}

class RandomDraws {
 public:
  explicit RandomDraws(uint32_t seed) : random_(seed) {}

  // `scaleMost`: how far a copy may be grown.
  RandomCopy Next(double scaleMost) {
    RandomCopy d{};
    d.picture = Int(0, 5);
    d.c.name = "random";
    const int turn = Int(0, 9);
    d.c.rotation = turn < 5 ? 0 : turn < 7 ? 90.0 * Int(-5, 5) : Real(-400, 400);
    d.c.sx = Scale(scaleMost);
    d.c.sy = Int(0, 3) == 0 ? d.c.sx : Scale(scaleMost);
    d.c.x = Real(-30, 230);
    d.c.y = Real(-30, 180);
    d.c.hx = Int(0, 1) ? Real(0, 13) : Int(0, 13);
    d.c.hy = Int(0, 1) ? Real(0, 9) : Int(0, 9);
    const int blends[] = {ALPHABLEND, ALPHABLEND, LIGHTBLEND, MASKBLEND, SOLIDBLEND, SHADEBLEND};
    d.style.blend = blends[Int(0, 5)];
    const bool white = Int(0, 1) == 0;
    d.style.r = white ? 255 : Int(0, 255);
    d.style.g = white ? 255 : Int(0, 255);
    d.style.b = white ? 255 : Int(0, 255);
    d.style.alpha = Int(0, 1) ? 1.0 : Real(0.02, 1);
    d.view = rtest::kWholeDisplay;
    if (Int(0, 3) != 0) {
      d.view.x = Int(0, 120);
      d.view.y = Int(0, 90);
      d.view.w = Int(1, 200 - d.view.x);
      d.view.h = Int(1, 150 - d.view.y);
    }
    d.virtualScreen = Int(0, 4) == 0;
    return d;
  }

  // As Next, but under a pixel one way (now and then just over) and up to `longest` times grown
  // the other; mostly turned.
  RandomCopy NextThin(double longest) {
    RandomCopy d = Next(3);
    const int turn = Int(0, 3);
    d.c.rotation = turn == 0 ? 0 : turn == 1 ? 90.0 * Int(-5, 5) : Real(-400, 400);
    const double thin = Real(0.0005, 0.08), other = Real(0.3, longest);
    const bool across = Int(0, 1) == 0;
    (across ? d.c.sx : d.c.sy) = Int(0, 6) == 0 ? -thin : thin;
    (across ? d.c.sy : d.c.sx) = Int(0, 6) == 0 ? -other : other;
    return d;
  }

 private:
  int Int(int least, int most) { return std::uniform_int_distribution<int>(least, most)(random_); }
  double Real(double least, double most) {
    return std::uniform_real_distribution<double>(least, most)(random_);
  }
  // Unscaled, or from shrunk to grown `most` times, mirrored now and then.
  double Scale(double most) {
    if (Int(0, 3) == 0) return Int(0, 5) == 0 ? -1 : 1;
    const double scale = Real(0.3, most);
    return Int(0, 6) == 0 ? -scale : scale;
  }

  std::mt19937 random_;
};

// Coloured pictures with pixels of every opacity, hard-edged ones and white ones, each smoothed
// and not.
std::vector<Image> Pictures() {
  std::vector<Image> pictures;
  for (const int flags : {0, int{FILTEREDIMAGE}}) {
    pictures.push_back(rtest::Patchwork(flags, 3u));
    pictures.push_back(rtest::Patchwork(flags, 5u, true));
    pictures.push_back(rtest::WhitePatchwork(flags, 9u));
  }
  return pictures;
}

std::vector<uint32_t> DrawOnce(const std::vector<Image>& pictures, const RandomCopy& d) {
  if (d.virtualScreen) SetVirtualResolution(160, 120);
  const std::vector<uint32_t> screen = rtest::Draw(pictures[static_cast<size_t>(d.picture)], d.c,
                                                   d.style, rtest::kSmallDisplay, d.view);
  if (d.virtualScreen) SetVirtualResolution(200, 150);
  return screen;
}

// Pixels of two screens that differ, and the first of them.
size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, size_t& first) {
  size_t differ = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && differ++ == 0) first = i;
  }
  return differ;
}

std::string Where(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, size_t at) {
  std::ostringstream out;
  out << "first at " << at % 200 << ", " << at / 200 << ": " << std::hex << a[at] << " against "
      << b[at];
  return out.str();
}

TEST_F(CopyAudit, KeptCopiesGiveSdlsPixelsInEveryFrame) {
  const std::vector<Image> pictures = Pictures();
  RandomDraws draws(20240611u);
  constexpr int kDraws = 1500;
  int failures = 0;
  for (int i = 0; i < kDraws && failures < 10; ++i) {
    const RandomCopy d = draws.Next(3);
    SCOPED_TRACE("draw " + std::to_string(i) + ": " + Describe(d));
    render::UseTransformedCopies(false);
    const std::vector<uint32_t> sdls = DrawOnce(pictures, d);
    render::UseTransformedCopies(true);
    for (int frame = 1; frame <= 3; ++frame) {
      const std::vector<uint32_t> drawn = DrawOnce(pictures, d);
      size_t first = 0;
      const size_t differ = Differing(sdls, drawn, first);
      EXPECT_EQ(differ, 0u) << "frame " << frame << ", " << Where(sdls, drawn, first);
      failures += differ != 0;
    }
  }
}

// Draws each random copy with SDL alone, then cut under a low limit with kept copies off and
// over three frames with them on: every draw must give SDL's pixels, and enough of them must
// really have been cut for the audit to tell.
template <typename NextCopy>
void AuditCutCopies(int draws, NextCopy next) {
  const std::vector<Image> pictures = Pictures();
  int failures = 0, cut = 0;
  for (int i = 0; i < draws && failures < 10; ++i) {
    const RandomCopy d = next();
    SCOPED_TRACE("draw " + std::to_string(i) + ": " + Describe(d));
    render::UseTransformedCopies(false);
    render::SetLargestSoftwareCopy(INT64_MAX);
    const std::vector<uint32_t> sdls = DrawOnce(pictures, d);
    render::SetLargestSoftwareCopy(2000);
    const uint64_t before = render::ClippedCopies();
    for (int frame = 0; frame <= 3; ++frame) {
      render::UseTransformedCopies(frame > 0);
      const std::vector<uint32_t> drawn = DrawOnce(pictures, d);
      size_t first = 0;
      const size_t differ = Differing(sdls, drawn, first);
      EXPECT_EQ(differ, 0u) << (frame ? "frame " + std::to_string(frame) : "kept copies off")
                            << ", " << Where(sdls, drawn, first);
      failures += differ != 0;
    }
    cut += render::ClippedCopies() > before;
  }
  EXPECT_GT(cut, draws / 3) << "too few copies cut to tell";
}

TEST_F(CopyAudit, CutCopiesGiveSdlsPixelsInEveryFrame) {
  // With the limit low, most of them are too large for SDL; kept copies on or off.
  RandomDraws draws(777u);
  AuditCutCopies(1000, [&] { return draws.Next(12); });
}

TEST_F(CopyAudit, ThinCopiesGiveSdlsPixelsInEveryFrame) {
  // SDL turns such a copy into a box as long as its long side: most are cut below the limit.
  RandomDraws draws(4099u);
  AuditCutCopies(2000, [&] { return draws.NextThin(40); });
}

}  // namespace
