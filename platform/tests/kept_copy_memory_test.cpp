// What the store of kept copies holds is all counted against its one budget: what a copy is made
// from beside what it keeps while it is made, the texture white copies are put back into, and
// copies beyond a budget that shrank with the screen or died with their renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "internal.h"
#include "kept_copies.h"
#include "render_internal.h"
#include "render_test_util.h"

using namespace platform;

namespace {

const std::string kSans = std::string(DEJAVU_DIR) + "/DejaVuSans.ttf";

class KeptCopyMemory : public rtest::DisplayTest {
 protected:
  KeptCopyMemory() {
    width_ = 640;
    height_ = 480;
  }
  void TearDown() override {
    pictures_.clear();
    rtest::DisplayTest::TearDown();
  }

  // Asks twice for a copy of each of `count` new pictures, 200 x 200 drawn at 1.5: copies of
  // 300 x 300 that hold their texture only. Kept alive until the test ends.
  void KeepCopies(int count) {
    SetBlend(ALPHABLEND);
    SetScale(1.5, 1.5);
    for (int i = 0; i < count; ++i) {
      pictures_.push_back(Opaque(200, 200, static_cast<uint32_t>(pictures_.size())));
      DrawImage(pictures_.back(), 10, 10, 0);
      DrawImage(pictures_.back(), 10, 10, 0);
    }
    SetScale(1, 1);
  }
  // Copies enough to fill the store, the last ones dropping the first.
  void FillTheStore() {
    KeepCopies(static_cast<int>(render::TransformedBytesBudget() / kFillerBytes) + 3);
  }
  static constexpr int64_t kFillerBytes = 4 * 300 * 300;

  // An opaque picture of no black or white pixel, its colours from `seed`.
  static Image Opaque(int w, int h, uint32_t seed) {
    Pixmap p = CreatePixmap(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        p.Write(x, y, 0xFF000000u | (64 + (x * 3 + seed) % 128) << 16 |
                          (64 + (y * 5 + seed * 7) % 128) << 8 | (64 + (x ^ y) % 128));
      }
    }
    return LoadImage(p, 0);
  }

  std::vector<Image> pictures_;
};

// How a copy is asked for, and so what it keeps.
struct Making {
  const char* name;
  int blend;
  int r, g, b;
  double alpha, rotation, scale;
  // The bytes of one box of its pixels: while it was made, the pixels it was made from were held
  // beside everything it keeps.
  int64_t boxBytes;
};
constexpr int64_t kScaledBox = 4 * int64_t{150} * 120;
constexpr int64_t kTurnedBox = 4 * int64_t{126} * 118;  // 100 x 80 turned by 30 degrees
const Making kMakings[] = {
    {"scaled through a render target", ALPHABLEND, 255, 255, 255, 1, 0, 1.5, kScaledBox},
    {"turned by the picture, kept as texels and texture", ALPHABLEND, 255, 255, 255, 1, 30, 1,
     kTurnedBox},
    {"turned and tinted, made at once as texels", LIGHTBLEND, 200, 150, 100, 1, 30, 1, kTurnedBox},
    {"scaled and faded, baked from its untinted copy kept too", ALPHABLEND, 255, 255, 255, 0.5, 0,
     1.5, kScaledBox},
};

// Asks twice for m's copy of a 100 x 80 picture: the second ask makes it.
void AskTwice(const Image& image, const Making& m) {
  SetBlend(m.blend);
  SetColor(m.r, m.g, m.b);
  SetAlpha(m.alpha);
  SetRotation(m.rotation);
  SetScale(m.scale, m.scale);
  DrawImage(image, 300.3, 200.6, 0);
  DrawImage(image, 300.3, 200.6, 0);
  SetColor(255, 255, 255);
  SetAlpha(1);
  SetRotation(0);
  SetScale(1, 1);
}
// The most bytes one such copy holds: texels and texture of the largest box it lands in.
constexpr int64_t kMakingCopyBytes = 8 * int64_t{160} * 130;

TEST_F(KeptCopyMemory, WhatACopyIsMadeFromAndWhatItKeepsAreCountedTogether) {
  for (const Making& m : kMakings) {
    SCOPED_TRACE(m.name);
    const Image image = Opaque(100, 80, 5);
    const size_t copies = render::TransformedCopies();
    const int64_t before = render::TransformedBytes();
    render::TransformedBytesPeak();
    AskTwice(image, m);
    ASSERT_GT(render::TransformedCopies(), copies) << "nothing kept";
    const int64_t kept = render::TransformedBytes() - before;
    const int64_t peak = render::TransformedBytesPeak() - before;
    EXPECT_GE(peak, kept + m.boxBytes) << "kept " << kept << ", peak " << peak;
  }
}

TEST_F(KeptCopyMemory, AFullStoreStaysWithinOneCopyOfItsBudget) {
  const int64_t budget = render::TransformedBytesBudget();
  FillTheStore();
  ASSERT_GT(render::TransformedBytes(), budget - kFillerBytes);
  render::TransformedBytesPeak();
  std::vector<Image> made;
  for (int round = 0; round < 4; ++round) {
    for (const Making& m : kMakings) {
      made.push_back(Opaque(100, 80, static_cast<uint32_t>(made.size())));
      AskTwice(made.back(), m);
      ASSERT_LE(render::TransformedBytes(), budget) << m.name;
      ASSERT_LE(render::TransformedBytesPeak(), budget + kMakingCopyBytes) << m.name;
    }
  }
  // White copies of a glyph, each larger than the last, drawn through their shared texture.
  const Font font = LoadImageFont(kSans, 40, SMOOTHFONT);
  ASSERT_TRUE(font) << font.Error();
  SetImageFont(font);
  SetBlend(ALPHABLEND);
  SetColor(250, 90, 40);
  SetRotation(20);
  for (int size = 1; size <= 6; ++size) {
    SetScale(size, size);
    DrawText("W", 320, 240);
    DrawText("W", 320, 240);
    ASSERT_LE(render::TransformedBytes(), budget) << "scale " << size;
    // Its opacity, a byte for each pixel of the box it lands in.
    ASSERT_LE(render::TransformedBytesPeak(), budget + int64_t{70 * 60} * size * size)
        << "scale " << size;
  }
  SetRotation(0);
  SetScale(1, 1);
  SetColor(255, 255, 255);
  SetImageFont(Font());
}

// The size of texture t.
std::pair<int, int> SizeOf(SDL_Texture* t) {
  int w = 0, h = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  return {w, h};
}

// A white copy of w x h put back into the shared texture.
SDL_Texture* PutBack(int w, int h) {
  const std::vector<uint8_t> opacity(static_cast<size_t>(w) * static_cast<size_t>(h), 200);
  return render::WhiteTexture(internal::Renderer(), opacity, w, h);
}

TEST_F(KeptCopyMemory, TheTextureWhiteCopiesArePutBackIntoIsCountedAndFitsWhatIsDrawnLately) {
  const int64_t before = render::TransformedBytes();
  const auto counted = [before] { return render::TransformedBytes() - before; };
  SDL_Texture* t = PutBack(300, 200);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(SizeOf(t), std::make_pair(300, 200));
  EXPECT_EQ(counted(), 4 * 300 * 200);
  t = PutBack(100, 250);
  EXPECT_EQ(SizeOf(t), std::make_pair(300, 250));
  EXPECT_EQ(counted(), 4 * 300 * 250);

  // Small copies only for a while: it is made as small.
  for (int i = 0; i < 600; ++i) t = PutBack(20, 30);
  EXPECT_EQ(SizeOf(t), std::make_pair(20, 30));
  EXPECT_EQ(counted(), 4 * 20 * 30);

  // A large copy now and then among small ones: made again at most twice for each, and at most
  // once in a hundred draws.
  for (const int every : {3, 100, 400, 1500}) {
    SCOPED_TRACE("a large copy every " + std::to_string(every) + " draws");
    const uint64_t made = render::WhiteTexturesMade();
    constexpr int kDraws = 6000;
    int large = 0;
    for (int i = 0; i < kDraws; ++i) {
      const bool isLarge = i % every == 0;
      large += isLarge;
      t = isLarge ? PutBack(300, 250) : PutBack(20, 30);
      ASSERT_NE(t, nullptr) << "draw " << i;
    }
    EXPECT_LE(render::WhiteTexturesMade() - made, uint64_t(std::min(2 * large, kDraws / 100)));
    const auto [w, h] = SizeOf(t);
    EXPECT_EQ(counted(), 4 * int64_t{w} * h);
  }

  // A new renderer: the texture went with the old one, and is made again as large as needed.
  t = PutBack(300, 250);
  CloseDisplay();
  EXPECT_EQ(render::TransformedBytes(), 0);
  OpenDisplay(640, 480, 0);
  t = PutBack(20, 30);
  EXPECT_EQ(SizeOf(t), std::make_pair(20, 30));
  EXPECT_EQ(render::TransformedBytes(), 4 * 20 * 30);
}

TEST_F(KeptCopyMemory, TheWhiteTextureGoesFirstWhenDrawnFromLongestAgoAndDropsNoCopyToGrow) {
  ASSERT_NE(PutBack(200, 200), nullptr);
  FillTheStore();
  EXPECT_EQ(render::WhiteTextureLastUse(), UINT64_MAX) << "kept while copies were dropped";
  // Drawing from it drops no copy (the one drawn may be among them): one that does not fit as
  // the store is is left to SDL.
  const size_t copies = render::TransformedCopies();
  const int64_t bytes = render::TransformedBytes();
  EXPECT_EQ(PutBack(1000, 1000), nullptr);
  EXPECT_EQ(render::TransformedCopies(), copies);
  EXPECT_EQ(render::TransformedBytes(), bytes);
}

TEST_F(KeptCopyMemory, ASmallerScreenTrimsTheStoreAtOnce) {
  CloseDisplay();
  OpenDisplay(1920, 1200, 0);
  const int64_t small = render::kMinTransformedBytes;
  ASSERT_GT(render::TransformedBytesBudget(), 2 * small);
  KeepCopies(static_cast<int>(3 * small / 2 / kFillerBytes));
  ASSERT_GT(render::TransformedBytes(), small);

  // The same renderer covering fewer pixels (a full screen shown in a smaller mode).
  SDL_SetWindowSize(internal::Window(), 800, 600);
  Cls();
  ASSERT_EQ(DisplayPixelWidth(), 800);
  EXPECT_EQ(render::TransformedBytesBudget(), small);
  EXPECT_LE(render::TransformedBytes(), small);
  EXPECT_GT(render::TransformedCopies(), 0u) << "kept none of what fits";

  // A display of its own: the copies of the renderer gone go with it.
  CloseDisplay();
  EXPECT_EQ(render::TransformedBytes(), 0);
  EXPECT_EQ(render::TransformedCopies(), 0u);
  OpenDisplay(640, 480, 0);
  EXPECT_EQ(render::TransformedBytes(), 0);
}

}  // namespace
