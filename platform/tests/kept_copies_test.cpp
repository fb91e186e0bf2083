// The store of one picture's kept copies looked up by key: a glyph atlas's thousands of copies
// through its index by hash, kept in step with every copy kept, dropped (the last one moving into
// the gap) and forgotten, however the hashes crowd together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "kept_copies.h"
#include "render_internal.h"

using namespace platform::render;

namespace {

// Key number `id`: a glyph at one of many angles. `crowded` gives it one of a few hashes next to
// each other across the end of the index (2 x 4,096 slots), so that probes run long and wrap.
CopyKey KeyOf(int id, bool crowded) {
  CopyKey key{};
  key.src = SDL_Rect{(id % 64) * 8, (id / 64) * 8, 8, 8};
  key.w = key.h = 8;
  key.angle = 0.02 * (id % 50);
  key.centre = SDL_FPoint{4, 4};
  key = key.Keyed(CopyKind::kUntinted);
  if (crowded) key.hash = 8190 + id % 5;
  return key;
}

KeptCopy CopyOf(int id, bool crowded) {
  KeptCopy copy{};
  copy.key = KeyOf(id, crowded);
  copy.at = SDL_Rect{id, 0, 1, 1};  // tells which copy was found
  copy.opacity.assign(1, 255);
  return copy;
}

struct Ask {
  int id;
  bool crowded;
};

TEST(KeptCopies, AnAtlasFindsEachOfItsCopiesThroughInsertsDropsAndForgetting) {
  for (const size_t most : {kMaxGlyphCopies, kMaxTransformed}) {
    SCOPED_TRACE("at most " + std::to_string(most));
    KeptCopies store;
    store.ForRenderer(g_rendererGeneration);
    store.SetMost(most);
    // What the store should hold: per key, when it was last drawn (0: not kept).
    constexpr int kIds = 6000;
    std::vector<uint64_t> drawnAt(2 * kIds, 0);
    uint64_t clock = 0;
    size_t kept = 0;
    std::mt19937 random(7);
    const auto slot = [](const Ask& a) { return static_cast<size_t>(a.id * 2 + a.crowded); };
    const auto check = [&](const Ask& a) {
      KeptCopy* found = store.Find(KeyOf(a.id, a.crowded));
      ASSERT_EQ(found != nullptr, drawnAt[slot(a)] != 0) << "key " << a.id << " " << a.crowded;
      if (found) {
        EXPECT_EQ(found->at.x, a.id);
        EXPECT_TRUE(found->key.Same(KeyOf(a.id, a.crowded)));
      }
    };
    for (int step = 0; step < 40000; ++step) {
      const Ask a{static_cast<int>(random() % kIds), random() % 3 == 0};
      if (drawnAt[slot(a)] == 0) {
        if (kept >= most) {  // the least recently drawn goes
          size_t oldest = 0;
          for (size_t i = 0; i < drawnAt.size(); ++i) {
            if (drawnAt[i] != 0 && (drawnAt[oldest] == 0 || drawnAt[i] < drawnAt[oldest])) oldest = i;
          }
          drawnAt[oldest] = 0;
          --kept;
        }
        ASSERT_NE(store.Insert(CopyOf(a.id, a.crowded)), nullptr);
        drawnAt[slot(a)] = ++clock;
        ++kept;
      } else {
        KeptCopy* found = store.Find(KeyOf(a.id, a.crowded));
        ASSERT_NE(found, nullptr);
        store.NoteDrawn(*found);
        drawnAt[slot(a)] = ++clock;
      }
      if (step % 997 == 0) {
        for (int id = 0; id < kIds; ++id) {
          check(Ask{id, false});
          check(Ask{id, true});
        }
      }
      if (step == 20000) {  // a new renderer: every copy forgotten, the store filled anew
        store.ForRenderer(g_rendererGeneration + 1);
        std::fill(drawnAt.begin(), drawnAt.end(), 0);
        kept = 0;
        for (int id = 0; id < kIds; id += 101) check(Ask{id, id % 2 == 0});
      }
    }
  }
}

}  // namespace
