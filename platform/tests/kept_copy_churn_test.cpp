// A store of kept copies that does not fit costs no more than no store: what a copy holds beyond
// its pixels is counted, the least recently drawn copy is found without weighing every picture,
// copies with a texture of their own are bounded, a store or a picture churning through copies
// dropped before they paid for themselves stops making them a while, and a picture drawn on a few
// pixels keeps none.
#include <gtest/gtest.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdint>
#include <vector>

#include "internal.h"
#include "kept_copies.h"
#include "render_internal.h"
#include "render_test_util.h"

using namespace platform;

namespace {

class KeptCopyChurn : public rtest::DisplayTest {
 protected:
  KeptCopyChurn() {
    width_ = 640;
    height_ = 480;
  }
  void SetUp() override {
    rtest::DisplayTest::SetUp();
    SetBlend(ALPHABLEND);
  }
  void TearDown() override {
    SetRotation(0);
    SetScale(1, 1);
    SetColor(255, 255, 255);
    pictures_.clear();
    rtest::DisplayTest::TearDown();
  }

  // `count` opaque pictures of w x h more, each of its own colours, handles at their middles.
  void AddPictures(int count, int w, int h) {
    for (int i = 0; i < count; ++i) {
      const auto seed = static_cast<uint32_t>(pictures_.size());
      Pixmap p = CreatePixmap(w, h);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          p.Write(x, y, 0xFF000000u | (40 + (seed * 13 + x * 29) % 200) << 16 |
                            (40 + (seed * 7 + y * 31) % 200) << 8 | (40 + seed % 200));
        }
      }
      pictures_.push_back(LoadImage(p, 0));
      MidHandleImage(pictures_.back());
    }
  }

  // Draws pictures [first, last) turned by `angle`, each `times` times.
  void DrawTurned(size_t first, size_t last, double angle, int times = 2) {
    SetRotation(angle);
    for (size_t i = first; i < last; ++i) {
      for (int k = 0; k < times; ++k) DrawImage(pictures_[i], 320, 240);
    }
    SetRotation(0);
  }
  void DrawAllTurned(double angle, int times = 2) {
    DrawTurned(0, pictures_.size(), angle, times);
  }

  std::vector<Image> pictures_;
};

// Bytes the heap has handed out, or -1 where glibc's own allocator does not serve them.
int64_t HeapInUse() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  return static_cast<int64_t>(mallinfo2().uordblks);
#else
  return -1;
#endif
}

// How copies are asked for, and so what they hold.
struct Holding {
  const char* name;
  int blend;
  int r, g, b;
};
const Holding kHoldings[] = {
    {"turned, kept as a texture and texels", ALPHABLEND, 255, 255, 255},
    {"turned and tinted in light blend, kept as texels alone", LIGHTBLEND, 200, 150, 100},
};

TEST_F(KeptCopyChurn, TheBytesCountedForCopiesOfAFewPixelsCoverWhatTheyTakeFromTheHeap) {
  if (HeapInUse() < 0) GTEST_SKIP() << "needs glibc's own allocator";
  constexpr int kPictures = 20, kAngles = 60;
  for (const Holding& holding : kHoldings) {
    SCOPED_TRACE(holding.name);
    AddPictures(kPictures, 6, 6);
    // Each picture's texture and SDL's queue of draws made before counting.
    for (int pass = 0; pass < 2; ++pass) {
      render::UseTransformedCopies(false);
      for (int k = 0; k < kAngles; ++k) DrawAllTurned(3 + 5.5 * k);
      render::UseTransformedCopies(true);
      Cls();
    }
    const int64_t heap = HeapInUse();
    const int64_t counted = render::TransformedBytes();
    const size_t copies = render::TransformedCopies();
    SetBlend(holding.blend);
    SetColor(holding.r, holding.g, holding.b);
    for (int k = 0; k < kAngles; ++k) DrawAllTurned(3 + 5.5 * k);
    Cls();
    SetColor(255, 255, 255);
    SetBlend(ALPHABLEND);
    const auto kept = static_cast<int64_t>(render::TransformedCopies() - copies);
    ASSERT_GE(kept, kPictures * kAngles * 9 / 10) << "kept too few";
    const int64_t grown = HeapInUse() - heap;
    const int64_t countedNow = render::TransformedBytes() - counted;
    // Besides the copies: the keys each picture remembers as asked for once lately.
    const int64_t remembered = int64_t{kPictures} * render::kMaxTransformed * sizeof(render::CopyKey);
    EXPECT_LE(grown, countedNow + remembered + (64 << 10))
        << kept << " copies took " << grown << " bytes, counted " << countedNow;
    // Counted as they are: not many times over.
    EXPECT_LE(countedNow, 2 * grown) << kept << " copies took " << grown << " bytes";
    pictures_.clear();
  }
}

TEST_F(KeptCopyChurn, APictureDrawnOnAFewPixelsKeepsNoCopy) {
  struct Case {
    const char* name;
    int w, h;
    double scale, angle;
    bool kept;
  };
  const Case cases[] = {
      {"3 x 3 turned", 3, 3, 1, 30, false},
      {"3 x 5 turned", 3, 5, 1, 30, false},
      {"2 x 2 scaled to 3 x 3", 2, 2, 1.5, 0, false},
      {"4 x 4 turned", 4, 4, 1, 30, true},
      {"2 x 2 scaled to 6 x 6 and turned", 2, 2, 3, 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddPictures(1, c.w, c.h);
    const size_t copies = render::TransformedCopies();
    SetScale(c.scale, c.scale);
    SetRotation(c.angle);
    for (int k = 0; k < 3; ++k) DrawImage(pictures_.back(), 100, 100);
    SetScale(1, 1);
    SetRotation(0);
    EXPECT_EQ(render::TransformedCopies() > copies, c.kept);
  }
}

TEST_F(KeptCopyChurn, TheLeastRecentlyDrawnCopyGoesFirstFoundWithoutWeighingEveryPicture) {
  // One copy of each of many pictures, drawn often enough to pay for itself (so that dropping it
  // is no churn); then every other one drawn again, in turn.
  constexpr size_t kPictures = 1500;
  AddPictures(kPictures, 8, 8);
  DrawAllTurned(30, static_cast<int>(render::kPaidUses) + 1);
  ASSERT_EQ(render::TransformedCopies(), kPictures);
  for (size_t i = 1; i < kPictures; i += 2) DrawTurned(i, i + 1, 30, 1);
  // New copies until the budget of textures drops 300 of them: the first 300 not drawn again.
  const size_t room = render::kMaxCopyTextures - render::TransformedCopyTextures();
  AddPictures(static_cast<int>(room + 300), 8, 8);
  const uint64_t weighed = render::PicturesWeighedToMakeRoom();
  DrawTurned(kPictures, pictures_.size(), 30);
  ASSERT_EQ(render::TransformedCopyTextures(), render::kMaxCopyTextures);
  // Each drop weighs the picture it drops from; each picture drawn again since it was listed is
  // weighed once more, when it comes first.
  const uint64_t drops = 300;
  EXPECT_LE(render::PicturesWeighedToMakeRoom() - weighed, 2 * drops + kPictures / 2);

  // Which ones went: asked for twice now, a copy dropped is made again, one kept is not. Those
  // kept are asked for first, so that no copy made drops one still to be asked for.
  const auto keptStill = [this](size_t i) {
    const uint64_t made = render::TransformedCopiesMade();
    DrawTurned(i, i + 1, 30, 2);
    return render::TransformedCopiesMade() == made;
  };
  for (size_t i = 1; i < 4 * drops; i += 2) EXPECT_TRUE(keptStill(i)) << "picture " << i;
  for (size_t i = 2 * drops; i < 4 * drops; i += 2) EXPECT_TRUE(keptStill(i)) << "picture " << i;
  for (size_t i = 0; i < 2 * drops; i += 2) EXPECT_FALSE(keptStill(i)) << "picture " << i;
}

TEST_F(KeptCopyChurn, CopiesHoldAtMostSoManyTexturesOfTheirOwn) {
  AddPictures(static_cast<int>(render::kMaxCopyTextures) + 500, 8, 8);
  size_t most = 0;
  for (size_t first = 0; first < pictures_.size(); first += 100) {
    DrawTurned(first, std::min(first + 100, pictures_.size()), 30);
    most = std::max(most, render::TransformedCopyTextures());
  }
  EXPECT_LE(most, render::kMaxCopyTextures);
  EXPECT_GE(render::TransformedCopyTextures(), render::kMaxCopyTextures - 1) << "kept too few";
}

TEST_F(KeptCopyChurn, AStoreChurningThroughCopiesDrawnOnceStopsMakingThemAWhile) {
  struct Case {
    const char* name;
    int pictures, size;
    int times;  // each picture drawn so many times a frame
  };
  // Each picture at a new angle every frame, drawn twice: each copy is made and drawn once; drawn
  // three times, it is drawn once more, still far from paying for its making and dropping.
  const Case cases[] = {
      {"many pictures, the store full", 1000, 16, 2},
      {"many pictures, each copy drawn again once", 1000, 16, 3},
      {"one picture, its most copies", 1, 16, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloseDisplay();
    OpenDisplay(640, 480, 0);  // a store afresh
    pictures_.clear();
    AddPictures(c.pictures, c.size, c.size);
    // Frames enough to fill the store and churn a while.
    const int frames = c.pictures > 1 ? 60 : 4000;
    std::vector<uint64_t> made;
    for (int frame = 0; frame < frames; ++frame) {
      made.push_back(render::TransformedCopiesMade());
      DrawAllTurned(1 + 0.7 * frame, c.times);
      Cls();
    }
    made.push_back(render::TransformedCopiesMade());
    // In the later half, a copy is made for at most one ask in eight.
    const uint64_t asks = uint64_t(c.pictures) * (frames / 2);
    EXPECT_LE(made.back() - made[frames / 2], asks / 8)
        << "made " << made.back() - made[frames / 2] << " of " << asks;
    EXPECT_GT(made[frames / 2], 0u) << "never made any";

    // Copies drawn again and again are kept again in a while.
    const size_t few = 20;
    uint64_t before = render::TransformedCopies();
    bool keptAgain = false;
    for (int frame = 0; frame < 5000 && !keptAgain; ++frame) {
      DrawTurned(0, std::min(few, pictures_.size()), 45);
      keptAgain = render::TransformedCopiesMade() > made.back();
    }
    EXPECT_TRUE(keptAgain) << "kept none again (" << before << " kept)";
  }
}

}  // namespace
