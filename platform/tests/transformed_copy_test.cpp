// Turned, scaled and tinted image copies kept by the pictures on SDL's software renderer: drawn
// from a kept copy (made the second time a copy is asked for) they give the pixels SDL gives
// drawing them afresh, and the kept copies stay few.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "copy_test_scene.h"
#include "render_internal.h"
#include "render_test_util.h"

using namespace platform;
using rtest::Case;
using rtest::Draw;
using rtest::kLargeDisplay;
using rtest::Style;

namespace {

class TransformedCopies : public rtest::DisplayTest {
 protected:
  void TearDown() override {
    render::UseTransformedCopies(true);
    rtest::DisplayTest::TearDown();
  }
};

// The test picture, pixels from seed 7.
Image Patchwork(int flags, bool hardEdged = false) {
  return rtest::Patchwork(flags, 7u, hardEdged);
}

// Turns, mirrors and scales, placed inside the display and across its edges.
const Case kCases[] = {
    {"turned", 30, 1, 1, 100.3, 70.6, 6.5, 4.5},
    {"turned far", 123.4, 1, 1, 60.5, 40.25, 6.5, 4.5},
    {"turned back", -47.5, 1, 1, 140.7, 90.1, 0, 0},
    {"quarter turn", 90, 1, 1, 100, 70, 6.5, 4.5},
    {"half turn", 180, 1, 1, 100.5, 70.5, 3, 2},
    {"over a full turn", 725.3, 1, 1, 100, 70, 6.5, 4.5},
    {"turned and scaled", 33, 1.6, 1.3, 90.2, 60.9, 6.5, 4.5},
    {"turned and shrunk", 210, 0.7, 0.8, 90.2, 60.9, 6.5, 4.5},
    {"mirrored", 0, -1, 1, 50.4, 50.6, 6.5, 4.5},
    {"mirrored and turned", 15, 1.2, -1.5, 50.4, 50.6, 6.5, 4.5},
    {"turned about a far handle", 70, 1, 1, 100, 75, -30, 4},
    {"turned across the left edge", 20, 1.4, 1.4, 2.5, 3.2, 6.5, 4.5},
    {"turned across the bottom right", 250, 2, 2, 197.7, 148.2, 6.5, 4.5},
    {"scaled", 0, 1.2, 1.2, 100.3, 70.6, 6.5, 4.5},
    {"scaled across the edge", 0, 3, 2.5, 195.6, 2.1, 6.5, 4.5},
};

// Copies across the edges of a viewport inside the display (a letterbox, a strip of ground): drawn
// whole, then cut, as SDL draws one across the display's edge.
struct InViewport {
  Case c;
  rtest::Viewport view;
};
const InViewport kViewportCases[] = {
    {{"scaled across the viewport's left edge", 0, 3.4, 5.4, 41.3, 30.7, 0, 0}, {50, 20, 100, 100}},
    {{"scaled across its top and right", 0, 2.6, 1.7, 130.6, 12.2, 0, 0}, {50, 20, 100, 100}},
    {{"scaled across its bottom", 0, 1.3, 2.9, 90.5, 110.8, 6.5, 4.5}, {50, 20, 100, 100}},
    {{"shrunk across its left edge", 0, 0.7, 0.6, 51.9, 60.2, 6.5, 4.5}, {50, 20, 100, 100}},
    {{"scaled over a narrow viewport", 0, 4.1, 3.3, 80.2, 60.6, 6.5, 4.5}, {95, 30, 7, 90}},
    {{"scaled a little across its edge", 0, 1.05, 1.1, 52.7, 60.6, 6.5, 4.5}, {50, 20, 100, 100}},
    {{"turned and scaled across its edge", 33, 2.6, 1.3, 52.2, 60.9, 6.5, 4.5}, {50, 20, 100, 100}},
    {{"mirrored and scaled across its edge", 0, -2.2, 1.8, 148.4, 50.6, 6.5, 4.5},
     {50, 20, 100, 100}},
    {{"scaled across the display's edge", 0, 3, 2.5, 195.6, 2.1, 6.5, 4.5}, {50, 0, 150, 100}},
};

const Style kStyles[] = {
    {ALPHABLEND, 255, 255, 255, 1}, {ALPHABLEND, 255, 128, 40, 0.6}, {LIGHTBLEND, 255, 255, 255, 1},
    {LIGHTBLEND, 0, 200, 90, 0.5},  {MASKBLEND, 90, 255, 255, 1},    {SOLIDBLEND, 255, 255, 255, 1},
    {SHADEBLEND, 200, 150, 255, 1},
};

// Largest difference of one channel between two screens, and where it is.
int LargestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, size_t& at) {
  int largest = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    for (const int shift : {0, 8, 16}) {
      const int d = std::abs(static_cast<int>((a[i] >> shift) & 255) -
                             static_cast<int>((b[i] >> shift) & 255));
      if (d > largest) {
        largest = d;
        at = i;
      }
    }
  }
  return largest;
}

TEST_F(TransformedCopies, GiveThePixelsOfSdlsOwnDrawing) {
  std::vector<InViewport> placed;
  for (const Case& c : kCases) placed.push_back({c, rtest::kWholeDisplay});
  placed.insert(placed.end(), std::begin(kViewportCases), std::end(kViewportCases));
  for (const int flags : {0, int{FILTEREDIMAGE}}) {
    const Image image = Patchwork(flags);
    for (const auto& [c, view] : placed) {
      for (const Style& style : kStyles) {
        SCOPED_TRACE(std::string(c.name) + ", blend " + std::to_string(style.blend) + ", colour " +
                     std::to_string(style.r) + " " + std::to_string(style.g) + " " +
                     std::to_string(style.b) + (flags ? ", smoothed" : ", not smoothed"));
        render::UseTransformedCopies(false);
        const std::vector<uint32_t> fresh = Draw(image, c, style, rtest::kSmallDisplay, view);
        render::UseTransformedCopies(true);
        // Asked for once: SDL draws it; again: the copy is made; and drawn again.
        const std::vector<uint32_t> first = Draw(image, c, style, rtest::kSmallDisplay, view);
        const std::vector<uint32_t> made = Draw(image, c, style, rtest::kSmallDisplay, view);
        const std::vector<uint32_t> kept = Draw(image, c, style, rtest::kSmallDisplay, view);
        EXPECT_EQ(fresh, first);
        size_t at = 0;
        EXPECT_EQ(LargestDifference(first, made, at), 0)
            << "pixel " << at % 200 << ", " << at / 200;
        EXPECT_EQ(made, kept);
      }
    }
  }
}

// The display after drawing stripes and, in `view`, `image` as `c` and `style` say, everything
// shifted by (-view.x, -view.y) where `shifted` (on a display of the viewport's size, whose edges
// are then the viewport's).
std::vector<uint32_t> Scene(const Image& image, const Case& c, const Style& style,
                            const rtest::Viewport& view, bool shifted) {
  SetOrigin(shifted ? -view.x : 0, shifted ? -view.y : 0);
  SetBlend(SOLIDBLEND);
  SetAlpha(1);
  for (int stripe = 0; stripe < 10; ++stripe) {
    SetColor(20 + stripe * 23, 200 - stripe * 17, 90 + (stripe % 3) * 60);
    DrawRect(stripe * 20, 0, 20, 150);
  }
  if (!shifted) SetViewport(view.x, view.y, view.w, view.h);
  SetImageHandle(image, c.hx, c.hy);
  SetBlend(style.blend);
  SetColor(style.r, style.g, style.b);
  SetAlpha(style.alpha);
  SetScale(c.sx, c.sy);
  DrawImage(image, c.x, c.y, 0);
  SetScale(1, 1);
  SetOrigin(0, 0);
  SetViewport(0, 0, DisplayWidth(), DisplayHeight());
  return *GrabPixmap(0, 0, DisplayWidth(), DisplayHeight()).pixels;
}

TEST_F(TransformedCopies, ScaledAcrossAViewportsEdgesLookAsAcrossTheDisplaysEdges) {
  // SDL scales a copy reaching past the display whole, then cuts it: one across a viewport's edge
  // looks the same, in every frame, kept or not.
  // NOTE: the copies start at whole pixels, which SDL cuts toward zero: a fraction would land a
  // pixel apart once shifted past zero.
  const rtest::Viewport view{50, 20, 100, 100};
  const Case cases[] = {
      {"across the left edge", 0, 3.4, 5.4, 41, 30, 0, 0},
      {"across the top and right edges", 0, 2.6, 1.7, 131, 12, 0, 0},
      {"across the bottom edge", 0, 1.3, 2.9, 90, 111, 0, 0},
      {"shrunk across the left edge", 0, 0.7, 0.6, 46, 60, 0, 0},
      {"across every edge", 0, 9.1, 13.3, 44, 16, 0, 0},
      {"grown a little across the left edge", 0, 1.1, 1.2, 45, 60, 0, 0},
  };
  std::vector<Image> pictures;
  for (const int flags : {0, int{FILTEREDIMAGE}}) {
    pictures.push_back(Patchwork(flags));
    pictures.push_back(Patchwork(flags, true));
    pictures.push_back(rtest::WhitePatchwork(flags, 3u));
  }
  std::vector<Style> styles(std::begin(kStyles), std::end(kStyles));
  styles.push_back({ALPHABLEND, 255, 255, 255, 0.6});
  // SDL's own drawing across the edges of a display of the viewport's size.
  CloseDisplay();
  OpenDisplay(view.w, view.h, 0);
  render::UseTransformedCopies(false);
  std::vector<std::vector<uint32_t>> across;
  for (const Image& image : pictures) {
    for (const Case& c : cases) {
      for (const Style& style : styles) across.push_back(Scene(image, c, style, view, true));
    }
  }
  CloseDisplay();
  OpenDisplay(200, 150, 0);
  size_t next = 0;
  for (size_t picture = 0; picture < pictures.size(); ++picture) {
    for (const Case& c : cases) {
      for (const Style& style : styles) {
        SCOPED_TRACE(std::string(c.name) + ", picture " + std::to_string(picture) + ", blend " +
                     std::to_string(style.blend) + ", colour " + std::to_string(style.r) + " " +
                     std::to_string(style.g) + " " + std::to_string(style.b) + ", alpha " +
                     std::to_string(style.alpha));
        const std::vector<uint32_t>& expected = across[next++];
        // Kept copies off, then asked for once, made and kept.
        for (int frame = 0; frame <= 3; ++frame) {
          render::UseTransformedCopies(frame > 0);
          const std::vector<uint32_t> drawn = Scene(pictures[picture], c, style, view, false);
          int differ = 0;
          for (int y = view.y; y < view.y + view.h; ++y) {
            for (int x = view.x; x < view.x + view.w; ++x) {
              const size_t at = static_cast<size_t>(y - view.y) * view.w + (x - view.x);
              differ += drawn[static_cast<size_t>(y) * 200 + x] != expected[at];
            }
          }
          EXPECT_EQ(differ, 0) << (frame ? "frame " + std::to_string(frame) : "kept copies off");
        }
      }
    }
  }
}

TEST_F(TransformedCopies, ScaledDisplaysGiveThePixelsOfSdlsOwnDrawing) {
  // A virtual screen smaller than the display scales every copy, turned or not.
  SetVirtualResolution(160, 120);
  const Image image = Patchwork(FILTEREDIMAGE);
  for (const Case& c : {kCases[0], kCases[6], kCases[9], kCases[11]}) {
    for (const Style& style : {kStyles[1], kStyles[3], kStyles[4]}) {
      SCOPED_TRACE(std::string(c.name) + ", blend " + std::to_string(style.blend));
      render::UseTransformedCopies(false);
      const std::vector<uint32_t> fresh = Draw(image, c, style);
      render::UseTransformedCopies(true);
      for (int time = 0; time < 3; ++time) EXPECT_EQ(fresh, Draw(image, c, style));
    }
  }
}

TEST_F(TransformedCopies, StayFewAndGoWithTheirPicture) {
  const size_t before = render::TransformedCopies();
  {
    const Image image = Patchwork(FILTEREDIMAGE);
    MidHandleImage(image);
    // Untinted copies in alpha blend: one kept copy each (light blend keeps a premultiplied one
    // beside it).
    SetBlend(ALPHABLEND);
    for (int i = 0; i < 500; ++i) {
      SetRotation(i * 0.7 + 0.1);
      DrawImage(image, 100, 75, 0);
      EXPECT_EQ(render::TransformedCopies(), before + std::min<size_t>(i, render::kMaxTransformed));
      DrawImage(image, 100, 75, 0);
    }
    SetRotation(0);
    EXPECT_EQ(render::TransformedCopies(), before + render::kMaxTransformed);
    // One picture keeps few pixels however large its turned copies would be.
    const Image large = rtest::SolidImage(600, 600, 0xFFFFFFFF);
    MidHandleImage(large);
    SetRotation(10);
    DrawImage(large, 100, 75, 0);
    DrawImage(large, 100, 75, 0);
    SetRotation(0);
    EXPECT_EQ(render::TransformedCopies(), before + render::kMaxTransformed);
  }
  EXPECT_EQ(render::TransformedCopies(), before);
}

TEST_F(TransformedCopies, AreForgottenWithTheRenderer) {
  const Image image = Patchwork(FILTEREDIMAGE);
  const size_t before = render::TransformedCopies();
  SetRotation(45);
  DrawImage(image, 100, 75, 0);
  DrawImage(image, 100, 75, 0);
  EXPECT_EQ(render::TransformedCopies(), before + 1);
  CloseDisplay();
  OpenDisplay(200, 150, 0);
  SetRotation(45);
  SetBlend(ALPHABLEND);
  const std::vector<uint32_t> onNewRenderer = *GrabPixmap(0, 0, 200, 150).pixels;
  DrawImage(image, 100, 75, 0);  // a copy for the new renderer, not the dead one's
  DrawImage(image, 100, 75, 0);
  SetRotation(0);
  EXPECT_EQ(render::TransformedCopies(), before + 1);
  EXPECT_NE(onNewRenderer, *GrabPixmap(0, 0, 200, 150).pixels);
}

}  // namespace

namespace {

// Copies drawn again and again in one colour and opacity: unturned and unscaled ones too, across
// the display's edges, turned, scaled and mirrored.
const Case kTintedCases[] = {
    {"as it is", 0, 1, 1, 100.3, 70.6, 6.5, 4.5},
    {"as it is across the top left", 0, 1, 1, 2.2, 1.7, 6.5, 4.5},
    {"as it is across the right", 0, 1, 1, 197.5, 70, 0, 0},
    {"turned", 30, 1, 1, 100.3, 70.6, 6.5, 4.5},
    {"scaled", 0, 1.7, 1.3, 90.2, 60.9, 6.5, 4.5},
    {"mirrored and turned", 15, 1.2, -1.5, 50.4, 50.6, 6.5, 4.5},
};

// Colours and opacities under the blends whose copies are kept.
const Style kTints[] = {
    {ALPHABLEND, 255, 128, 40, 1},   {ALPHABLEND, 0, 200, 90, 1},
    {ALPHABLEND, 1, 2, 254, 1},      {ALPHABLEND, 255, 255, 255, 0.6},
    {ALPHABLEND, 255, 128, 40, 0.3}, {LIGHTBLEND, 255, 128, 40, 1},
    {LIGHTBLEND, 255, 255, 255, 0.5}, {LIGHTBLEND, 0, 200, 90, 0.02},
    {LIGHTBLEND, 7, 250, 131, 0.77}, {LIGHTBLEND, 255, 255, 255, 1},
    {MASKBLEND, 90, 255, 255, 1},    {MASKBLEND, 200, 10, 128, 0.3},
    {MASKBLEND, 255, 255, 255, 1},
};

std::string Describe(const Case& c, const Style& style, int flags, bool hardEdged) {
  return std::string(c.name) + ", blend " + std::to_string(style.blend) + ", colour " +
         std::to_string(style.r) + " " + std::to_string(style.g) + " " + std::to_string(style.b) +
         ", alpha " + std::to_string(style.alpha) + (flags ? ", smoothed" : ", not smoothed") +
         (hardEdged ? ", hard-edged" : ", partly transparent");
}

TEST_F(TransformedCopies, TintedGiveThePixelsOfSdlsOwnDrawing) {
  for (const bool hardEdged : {false, true}) {
    for (const int flags : {0, int{FILTEREDIMAGE}}) {
      for (const Case& c : kTintedCases) {
        for (const Style& style : kTints) {
          SCOPED_TRACE(Describe(c, style, flags, hardEdged));
          // A new picture each time, so that every copy is made afresh.
          const Image image = Patchwork(flags, hardEdged);
          render::UseTransformedCopies(false);
          const std::vector<uint32_t> fresh = Draw(image, c, style);
          render::UseTransformedCopies(true);
          EXPECT_EQ(fresh, Draw(image, c, style));
          const std::vector<uint32_t> made = Draw(image, c, style);
          const std::vector<uint32_t> kept = Draw(image, c, style);
          size_t at = 0;
          EXPECT_EQ(LargestDifference(fresh, made, at), 0)
              << "pixel " << at % 200 << ", " << at / 200;
          EXPECT_EQ(made, kept);
        }
      }
    }
  }
}

TEST_F(TransformedCopies, TintedInTurnGiveThePixelsOfSdlsOwnDrawing) {
  // One picture drawn at one turn and scale in one tint after another, as a beam fades: each
  // tinted copy is baked from the untinted copy kept for the first.
  for (const Case& c : kTintedCases) {
    const Image image = Patchwork(FILTEREDIMAGE);
    for (const Style& style : kTints) {
      SCOPED_TRACE(Describe(c, style, FILTEREDIMAGE, false));
      render::UseTransformedCopies(false);
      const std::vector<uint32_t> fresh = Draw(image, c, style);
      render::UseTransformedCopies(true);
      for (int time = 0; time < 3; ++time) EXPECT_EQ(fresh, Draw(image, c, style));
    }
  }
}

TEST_F(TransformedCopies, TurnedAtAnyAngleGiveThePixelsOfSdlsOwnDrawing) {
  // Turned copies are scaled (by SDL's stretch) and turned by the picture itself, as SDL's
  // software renderer does it; at once for a tint drawn into the screen. Angles near and at whole
  // quarter turns, either way, beyond a full turn; mirrored either way or both (a whole turn
  // mirrored is still turned), unscaled, grown and shrunk.
  const double kAngles[] = {0.4,   7.3,    30,  44.99, 45,     89.9999, 90,   90.0001, 135.5,
                            179.9, 180,    203, 269.9, 270,    315,     360,  359.99,  -0.6,
                            -90,   -137.2, 450, 725.3, 1000.1, -719.5,  12345.6};
  const double kMirrors[][2] = {{1, 1},     {-1, 1},     {1, -1},     {-1, -1},
                               {1.6, 1.3}, {0.7, 0.55}, {-1.25, 2}, {1.5, -0.8}};
  const Style kTurnStyles[] = {
      {LIGHTBLEND, 255, 255, 255, 0.45}, {LIGHTBLEND, 7, 250, 131, 1},
      {ALPHABLEND, 255, 128, 40, 0.6},   {ALPHABLEND, 255, 255, 255, 1},
      {MASKBLEND, 200, 10, 128, 0.3},    {MASKBLEND, 255, 255, 255, 1},
  };
  for (const int flags : {0, int{FILTEREDIMAGE}}) {
    const Image image = Patchwork(flags);
    for (const double angle : kAngles) {
      for (const auto& mirror : kMirrors) {
        if (angle == 360 && mirror[0] > 0 && mirror[1] > 0) continue;  // 360: mirrored only
        for (const Style& style : kTurnStyles) {
          const Case c{"turned", angle, mirror[0], mirror[1], 100.3, 70.6, 6.25, 4.5};
          SCOPED_TRACE(Describe(c, style, flags, false) + ", angle " + std::to_string(angle) +
                       ", mirrored " + std::to_string(mirror[0]) + " " +
                       std::to_string(mirror[1]));
          render::UseTransformedCopies(false);
          const std::vector<uint32_t> fresh = Draw(image, c, style);
          render::UseTransformedCopies(true);
          for (int time = 0; time < 3; ++time) ASSERT_EQ(fresh, Draw(image, c, style));
        }
      }
    }
  }
}

TEST_F(TransformedCopies, TurnedAndTintedKeepNoUntintedCopyBeside) {
  // A chain of copies at one turn, fading frame by frame: each shade is kept from its second
  // copy on, made from the first one's pixels, and no untinted copy is kept to bake them from.
  const Image image = Patchwork(FILTEREDIMAGE);
  MidHandleImage(image);
  const size_t before = render::TransformedCopies();
  SetBlend(LIGHTBLEND);
  SetRotation(37.5);
  for (int frame = 1; frame <= 5; ++frame) {
    SetAlpha(frame * 0.15);
    DrawImage(image, 100, 75, 0);
    EXPECT_EQ(render::TransformedCopies(), before + frame - 1) << "frame " << frame;
    for (int copy = 0; copy < 4; ++copy) DrawImage(image, 100 + copy * 6, 75, 0);
    EXPECT_EQ(render::TransformedCopies(), before + frame) << "frame " << frame;
  }
  SetRotation(0);
  SetAlpha(1);
}

TEST_F(TransformedCopies, TintedAreKeptWhereTheTintCanBeBakedIn) {
  struct Expect {
    const char* what;
    bool hardEdged;
    Style style;
    size_t kept;  // copies (or notes) kept after drawing it unturned and unscaled twice
  };
  const Expect kExpected[] = {
      {"untinted", false, {ALPHABLEND, 255, 255, 255, 1}, 0},
      {"untinted and light", false, {LIGHTBLEND, 255, 255, 255, 1}, 1},
      {"coloured light", false, {LIGHTBLEND, 255, 100, 0, 1}, 1},
      {"faded light", false, {LIGHTBLEND, 255, 255, 255, 0.4}, 1},
      {"coloured, hard-edged", true, {ALPHABLEND, 255, 100, 0, 1}, 1},
      {"coloured mask", false, {MASKBLEND, 255, 100, 0, 0.5}, 1},
      {"coloured, partly transparent", false, {ALPHABLEND, 255, 100, 0, 1}, 1},
      {"faded", true, {ALPHABLEND, 255, 255, 255, 0.5}, 1},
      {"faded and coloured", false, {ALPHABLEND, 10, 100, 200, 0.3}, 1},
      {"solid", true, {SOLIDBLEND, 255, 100, 0, 1}, 0},
      {"shade", true, {SHADEBLEND, 255, 100, 0, 1}, 0},
  };
  for (const Expect& e : kExpected) {
    SCOPED_TRACE(e.what);
    const Image image = Patchwork(FILTEREDIMAGE, e.hardEdged);
    const size_t before = render::TransformedCopies();
    Draw(image, kTintedCases[0], e.style);
    EXPECT_EQ(render::TransformedCopies(), before);
    Draw(image, kTintedCases[0], e.style);
    Draw(image, kTintedCases[0], e.style);
    EXPECT_EQ(render::TransformedCopies(), before + e.kept);
  }
}

TEST_F(TransformedCopies, TintedAreClippedByTheViewport) {
  const Image image = Patchwork(FILTEREDIMAGE);
  for (const Case& c : {kTintedCases[0], kTintedCases[3], kTintedCases[4]}) {
    for (const Style& style : {kTints[0], kTints[4], kTints[7], kTints[10]}) {
      SCOPED_TRACE(Describe(c, style, FILTEREDIMAGE, false));
      // The copy lies across the viewport's top-left corner, then across its bottom-right one.
      for (const int corner : {0, 1}) {
        SetViewport(corner ? 20 : 102, corner ? 15 : 73, 85, 60);
        render::UseTransformedCopies(false);
        const std::vector<uint32_t> fresh = Draw(image, c, style);
        render::UseTransformedCopies(true);
        for (int time = 0; time < 3; ++time) EXPECT_EQ(fresh, Draw(image, c, style));
      }
    }
  }
  SetViewport(0, 0, 200, 150);
}

TEST_F(TransformedCopies, TintedStayFewAndGoWithTheirPicture) {
  const size_t before = render::TransformedCopies();
  {
    const Image image = Patchwork(FILTEREDIMAGE);
    SetBlend(LIGHTBLEND);
    for (int i = 0; i < 300; ++i) {
      SetColor(i, 255 - i / 2, 100);  // a colour of its own each time
      DrawImage(image, 100, 75, 0);
      DrawImage(image, 100, 75, 0);
      EXPECT_LE(render::TransformedCopies(), before + render::kMaxTransformed);
    }
    EXPECT_EQ(render::TransformedCopies(), before + render::kMaxTransformed);
    SetColor(255, 255, 255);
  }
  EXPECT_EQ(render::TransformedCopies(), before);
}

// A display of 800 x 600 with a picture that fills it drawn scaled, as a menu's background.
class LargeCopies : public TransformedCopies {
 protected:
  LargeCopies() {
    width_ = 800;
    height_ = 600;
  }
};

TEST_F(LargeCopies, AScaledPictureAsLargeAsTheScreenIsKept) {
  Pixmap p = CreatePixmap(500, 375);
  for (int y = 0; y < 375; ++y) {
    for (int x = 0; x < 500; ++x) {
      p.Write(x, y, 0xFF000000u | uint32_t(x * 7 % 256) << 16 | uint32_t(y * 3 % 256) << 8 |
                        uint32_t((x ^ y) & 255));
    }
  }
  for (const int flags : {0, int{FILTEREDIMAGE}}) {
    SCOPED_TRACE(flags ? "smoothed" : "not smoothed");
    const Image image = LoadImage(p, flags);
    const auto draw = [&image] {
      SetBlend(ALPHABLEND);
      SetScale(1.6, 1.6);
      DrawImage(image, 0, 0, 0);
      SetScale(1, 1);
      return *GrabPixmap(0, 0, 800, 600).pixels;
    };
    render::UseTransformedCopies(false);
    const std::vector<uint32_t> fresh = draw();
    render::UseTransformedCopies(true);
    const size_t before = render::TransformedCopies();
    EXPECT_EQ(fresh, draw());
    EXPECT_EQ(fresh, draw());
    EXPECT_EQ(render::TransformedCopies(), before + 1);
    EXPECT_EQ(fresh, draw());
  }
}


// A w x h picture of smooth gradients; partly transparent (opacity from 0 to 255 across it, and
// a transparent margin) unless opaque.
Image Gradient(int w, int h, bool opaque, int flags) {
  Pixmap p = CreatePixmap(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t a = 255;
      if (!opaque) {
        const bool margin = x < w / 10 || y < h / 12 || x >= w - w / 9;
        a = margin ? 0 : uint32_t((x * 255 / w + y * 97 / h) % 256);
      }
      p.Write(x, y, a << 24 | uint32_t(x * 255 / w) << 16 | uint32_t(y * 255 / h) << 8 |
                        uint32_t((x * 3 + y * 5) & 255));
    }
  }
  return LoadImage(p, flags);
}

// A large copy: the picture's size, and how and where it is drawn (mid-handled).
struct LargeCase {
  const char* name;
  int w, h;
  double rotation, sx, sy;
  double x, y;
};

void PrintTo(const LargeCase& c, std::ostream* out) { *out << c.name; }

// How c is drawn, handled at the picture's middle.
Case MidHandled(const LargeCase& c) {
  return {c.name, c.rotation, c.sx, c.sy, c.x, c.y, c.w / 2.0, c.h / 2.0};
}

// Copies from 257 x 257 to beyond the screen, and a pixel grown or shrunk beyond any screen.
const LargeCase kLargeCases[] = {
    {"257 as it is", 257, 257, 0, 1, 1, 120.4, 80.6},
    {"300 scaled a little", 300, 300, 0, 1.01, 1.01, 250, 150},
    {"150 scaled twice", 150, 150, 0, 2, 2, 100.5, 60.25},
    {"200 scaled and turned", 200, 200, 20, 1.5, 1.5, 400, 300},
    {"400 x 260 turned", 400, 260, 33, 1, 1, 390.5, 290.5},
    {"600 shrunk and turned", 600, 600, -71, 0.5, 0.5, 400, 300},
    {"600 x 520 shrunk", 600, 520, 0, 0.55, 0.6, 420.2, 310.7},
    {"320 x 280 mirrored", 320, 280, 0, -1.1, 1, 380, 290},
    {"grown to the screen", 500, 375, 0, 1.6, 1.6, 400, 300},
    {"shrunk to the screen", 1000, 750, 0, 0.8, 0.8, 400, 300},
    {"grown beyond the screen", 700, 500, 8, 1.3, 1.4, 300, 250},
    {"a pixel grown 9e8 times", 1, 1, 0, 9e8, 9e8, 400, 300},
    {"a pixel grown 9e8 times, turned", 1, 1, 30, 9e8, 9e8, 400, 300},
    {"a pixel grown 1e9 times", 1, 1, 0, 1e9, 1e9, 400, 300},
    {"shrunk 1e9 times", 300, 300, 0, 1e-9, 1e-9, 400, 300},
    {"shrunk 1e9 times, turned", 300, 300, 45, 1e-9, 1e-9, 400, 300},
};

// Plain, coloured and faded, under every blend.
const Style kLargeStyles[] = {
    {ALPHABLEND, 255, 255, 255, 1},   {ALPHABLEND, 255, 128, 40, 1},
    {ALPHABLEND, 255, 255, 255, 0.5}, {ALPHABLEND, 30, 200, 90, 0.7},
    {LIGHTBLEND, 255, 255, 255, 1},   {LIGHTBLEND, 200, 60, 250, 0.4},
    {MASKBLEND, 255, 255, 255, 1},    {MASKBLEND, 90, 255, 160, 1},
    {SOLIDBLEND, 255, 100, 0, 0.5},
};

std::string Describe(const Style& style, int flags, bool opaque) {
  return std::string("blend ") + std::to_string(style.blend) + ", colour " +
         std::to_string(style.r) + " " + std::to_string(style.g) + " " + std::to_string(style.b) +
         ", alpha " + std::to_string(style.alpha) + (flags ? ", smoothed" : ", not smoothed") +
         (opaque ? ", opaque" : ", partly transparent");
}

class LargeCopiesOf : public LargeCopies, public ::testing::WithParamInterface<LargeCase> {};

TEST_P(LargeCopiesOf, GiveThePixelsOfSdlsOwnDrawingTimeAfterTime) {
  const LargeCase& c = GetParam();
  const Case placed = MidHandled(c);
  for (const int flags : {0, int{FILTEREDIMAGE}}) {
    for (const bool opaque : {true, false}) {
      for (const Style& style : kLargeStyles) {
        SCOPED_TRACE(Describe(style, flags, opaque));
        // A new picture each time, so that every copy is made afresh.
        const Image image = Gradient(c.w, c.h, opaque, flags);
        render::UseTransformedCopies(false);
        const std::vector<uint32_t> fresh = Draw(image, placed, style, kLargeDisplay);
        render::UseTransformedCopies(true);
        std::vector<uint32_t> previous;
        for (int time = 1; time <= 4; ++time) {
          const std::vector<uint32_t> drawn = Draw(image, placed, style, kLargeDisplay);
          size_t at = 0;
          ASSERT_EQ(LargestDifference(fresh, drawn, at), 0)
              << "drawn " << time << " times, pixel " << at % 800 << ", " << at / 800;
          if (time > 2) {
            ASSERT_EQ(previous, drawn) << "drawn " << time << " times";
          }
          previous = drawn;
        }
      }
    }
  }
}

std::string TestName(const ::testing::TestParamInfo<LargeCase>& info) {
  std::string name;
  for (const char* ch = info.param.name; *ch; ++ch) {
    if (std::isalnum(static_cast<unsigned char>(*ch))) name += *ch;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargeCopiesOf, ::testing::ValuesIn(kLargeCases), TestName);

// Copies too large to keep their pixels beside their texture, scaled or turned.
const LargeCase kLargeTextureOnlyCases[] = {
    {"300 scaled a little", 300, 300, 0, 1.01, 1.01, 250, 150},
    {"200 scaled and turned", 200, 200, 20, 1.5, 1.5, 400, 300},
    {"400 x 260 turned", 400, 260, 33, 1, 1, 390.5, 290.5},
    {"320 x 280 mirrored", 320, 280, 0, -1.1, 1, 380, 290},
};

class LargePlainCopiesOf : public LargeCopiesOf {};

TEST_P(LargePlainCopiesOf, ThenTintedGiveThePixelsOfSdlsOwnDrawing) {
  // A picture drawn plainly until its untinted copy is kept, then coloured, faded and in light
  // blend at the same scale and turn: each tint is baked from the picture's own pixels, not from
  // the kept copy, which holds its texture only.
  const LargeCase& c = GetParam();
  const Case placed = MidHandled(c);
  const Style& plain = kLargeStyles[0];
  for (const int flags : {0, int{FILTEREDIMAGE}}) {
    for (const bool opaque : {true, false}) {
      const Image image = Gradient(c.w, c.h, opaque, flags);
      render::UseTransformedCopies(false);
      std::vector<std::vector<uint32_t>> fresh;
      for (const Style& style : kLargeStyles) {
        fresh.push_back(Draw(image, placed, style, kLargeDisplay));
      }
      render::UseTransformedCopies(true);
      for (int time = 1; time <= 3; ++time) {
        SCOPED_TRACE(Describe(plain, flags, opaque) + ", drawn " + std::to_string(time) + " times");
        size_t at = 0;
        ASSERT_EQ(LargestDifference(fresh[0], Draw(image, placed, plain, kLargeDisplay), at), 0)
            << "pixel " << at % 800 << ", " << at / 800;
      }
      for (size_t i = 1; i < fresh.size(); ++i) {
        for (int time = 1; time <= 3; ++time) {
          SCOPED_TRACE(Describe(kLargeStyles[i], flags, opaque) + ", drawn " +
                       std::to_string(time) + " times");
          ASSERT_EQ(fresh[i], Draw(image, placed, kLargeStyles[i], kLargeDisplay));
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargePlainCopiesOf, ::testing::ValuesIn(kLargeTextureOnlyCases),
                         TestName);

TEST_F(LargeCopies, AllPicturesKeepTheirCopiesWithinOneBudget) {
  const int64_t budget = render::TransformedBytesBudget();
  const int64_t before = render::TransformedBytes();
  // Each picture's copy grown to 300 x 300 holds its texture only: as many pictures as fill the
  // budget twice over. The first is drawn again after each of the others.
  constexpr int64_t kCopyBytes = 300 * 300 * 4;
  const int count = static_cast<int>(2 * budget / kCopyBytes) + 2;
  std::vector<Image> pictures;
  const auto draw = [&pictures](int i) {
    SetBlend(ALPHABLEND);
    SetScale(1.5, 1.5);
    DrawImage(pictures[static_cast<size_t>(i)], 400, 300, 0);
    SetScale(1, 1);
  };
  for (int i = 0; i < count; ++i) {
    pictures.push_back(Gradient(200, 200, true, 0));
    MidHandleImage(pictures.back());
    draw(i);
    draw(i);
    draw(0);
    ASSERT_LE(render::TransformedBytes(), budget) << "picture " << i;
  }
  EXPECT_GT(render::TransformedBytes(), budget - kCopyBytes - before);
  // The least recently drawn went first: the first picture's copy is kept, the second's is not.
  const uint64_t made = render::TransformedCopiesMade();
  draw(0);
  draw(0);
  EXPECT_EQ(render::TransformedCopiesMade(), made);
  draw(1);
  draw(1);
  EXPECT_EQ(render::TransformedCopiesMade(), made + 1);

  // Copies each picture turns itself, tinted: scaled first and made at once (kept the second
  // time), from many pictures.
  std::vector<Image> more;
  SetBlend(LIGHTBLEND);
  SetColor(200, 120, 255);
  for (int i = 0; i < count; ++i) {
    more.push_back(Gradient(180, 160, false, FILTEREDIMAGE));
    MidHandleImage(more.back());
    for (int turn = 0; turn < 3; ++turn) {
      SetRotation(10 + turn * 20);
      SetScale(1.3, 1.4);
      DrawImage(more.back(), 400, 300, 0);
      ASSERT_LE(render::TransformedBytes(), budget) << "picture " << i << ", turn " << turn;
    }
  }
  SetRotation(0);
  SetScale(1, 1);
  SetColor(255, 255, 255);
  more.clear();
  pictures.clear();
  EXPECT_EQ(render::TransformedBytes(), before);
}

// Pictures nearly as large as the display, each drawn scaled and faded twice a frame, as a
// slideshow of backgrounds cross-fading: more than the budget holds copies of.
class CopiesThatDoNotFit : public LargeCopies {
 protected:
  static constexpr int kPictures = 16, kW = 700, kH = 520;
  void SetUp() override {
    LargeCopies::SetUp();
    for (int i = 0; i < kPictures; ++i) pictures_.push_back(Gradient(kW, kH, i % 3 == 0, 0));
  }
  void TearDown() override {
    pictures_.clear();
    LargeCopies::TearDown();
  }
  std::vector<uint32_t> Frame() {
    Cls();
    SetBlend(ALPHABLEND);
    for (int i = 0; i < kPictures; ++i) {
      const double scale = 1.02 + 0.02 * (i % 5) / 4;
      SetScale(scale, scale);
      SetAlpha(0.4 + 0.4 * (i % 7) / 6);
      for (int twice = 0; twice < 2; ++twice) {
        DrawImage(pictures_[static_cast<size_t>(i)], -5.0 + twice * 4, -7.0, 0);
      }
    }
    SetScale(1, 1);
    SetAlpha(1);
    return *GrabPixmap(0, 0, 800, 600).pixels;
  }
  // Bytes of the largest copy a picture is drawn as: the largest scale, and SDL's margin.
  static constexpr int64_t kCopyBytes = 4 * int64_t{kW * 104 / 100 + 8} * (kH * 104 / 100 + 8);
  std::vector<Image> pictures_;
};

TEST_F(CopiesThatDoNotFit, AreMadeNoMoreAfterTheyWereDroppedUnused) {
  ASSERT_GT(kPictures * kCopyBytes, render::TransformedBytesBudget());
  render::UseTransformedCopies(false);
  const std::vector<uint32_t> fresh = Frame();
  render::UseTransformedCopies(true);
  const uint64_t made = render::TransformedCopiesMade();
  constexpr int kFrames = 40;
  for (int frame = 1; frame <= kFrames; ++frame) {
    ASSERT_EQ(fresh, Frame()) << "frame " << frame;
  }
  // A copy is made twice and dropped unused before SDL draws it on, and tried again once its
  // wait is over; the copies that are drawn again are kept. Made every frame, it would be made
  // kFrames times.
  EXPECT_LE(render::TransformedCopiesMade() - made, uint64_t{8 * kPictures});
  EXPECT_GT(render::TransformedCopies(), 0u);
}

TEST_F(CopiesThatDoNotFit, AndTheBuffersTheyAreMadeInStayWithinTheBudgetAndOneCopy) {
  const int64_t budget = render::TransformedBytesBudget();
  render::TransformedBytesPeak();
  // One copy made: while it is made, its render target and read-back are counted.
  const int64_t before = render::TransformedBytes();
  SetBlend(ALPHABLEND);
  SetScale(1.03, 1.03);
  SetAlpha(0.5);
  DrawImage(pictures_[0], 0, 0, 0);
  DrawImage(pictures_[0], 0, 0, 0);
  EXPECT_EQ(render::TransformedCopies(), 1u);
  EXPECT_GE(render::TransformedBytesPeak() - before, 2 * int64_t{4 * kW * kH});
  for (int frame = 1; frame <= 6; ++frame) {
    Frame();
    ASSERT_LE(render::TransformedBytesPeak(), budget + kCopyBytes) << "frame " << frame;
  }
  pictures_.clear();
  EXPECT_EQ(render::TransformedBytes(), before);
}

// Resident memory of this process, in bytes.
int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

TEST_F(CopiesThatDoNotFit, HandTheirMemoryBackOnceDroppedAndFreed) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine";
#endif
  pictures_.clear();
  const int64_t before = ResidentBytes();
  {
    std::vector<Image> pictures;
    for (int i = 0; i < 6; ++i) pictures.push_back(Gradient(kW, kH, true, 0));
    // Copies at a new scale each round, each made and dropped in turn: screens of memory freed.
    SetBlend(ALPHABLEND);
    SetAlpha(0.6);
    for (int round = 0; round < 12; ++round) {
      for (const Image& picture : pictures) {
        SetScale(1.02 + round * 0.002, 1.02);
        DrawImage(picture, 0, 0, 0);
        DrawImage(picture, 0, 0, 0);
      }
    }
    SetScale(1, 1);
    SetAlpha(1);
  }
  EXPECT_LT(ResidentBytes() - before, kCopyBytes)
      << "resident before " << before << ", after " << ResidentBytes();
}

}  // namespace
