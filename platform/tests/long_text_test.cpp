// Texts longer than an int of pixels: measured whole, never wrapped to a negative width, and drawn
// at the cost of the letters that reach the screen, showing those as a short text there would.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "render_test_util.h"
#include "watched_child.h"

using namespace platform;

namespace {

const std::string kSans = std::string(DEJAVU_DIR) + "/DejaVuSans.ttf";
constexpr int64_t kMemoryCapKb = 128 * 1024;
constexpr auto kTimeCap = std::chrono::seconds(8);

class LongText : public rtest::DisplayTest {
 protected:
  LongText() {
    width_ = 640;
    height_ = 480;
  }
  void SetUp() override {
    rtest::DisplayTest::SetUp();
    big_ = LoadImageFont(kSans, 200);
    ASSERT_TRUE(big_) << big_.Error();
    Clear(0, 0, 0);
    SetBlend(ALPHABLEND);
  }
  void TearDown() override {
    SetImageFont(Font());
    rtest::DisplayTest::TearDown();
  }
  std::vector<uint32_t> Screen() const { return *GrabPixmap(0, 0, width_, height_).pixels; }
  // The box of the pixels that are not black; x1 < x0 when there are none.
  struct Box {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
  };
  Box Ink() const {
    const std::vector<uint32_t> screen = Screen();
    Box b;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if ((screen[size_t(y) * width_ + x] & 0xFFFFFF) == 0) continue;
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
      }
    }
    return b;
  }
  Font big_;
};

TEST_F(LongText, WiderThanAnIntMeasuresItsWholeWidth) {
  struct Case {
    const char* name;
    bool big;
    std::string unit;
    int repeats;
  } const kCases[] = {
      {"built-in font, twelve million letters", false, "W", 12000000},
      {"200 px, twelve million letters", true, "W", 12000000},
      {"200 px, nine million pairs of a wide and a narrow letter", true, "Wi", 9000000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetImageFont(c.big ? big_ : Font());
    std::string text;
    text.reserve(c.unit.size() * c.repeats + c.unit.size());
    for (int i = 0; i < c.repeats; ++i) text += c.unit;
    const double unit = TextWidth(c.unit);
    ASSERT_GT(unit, 0);
    const double width = TextWidth(text);
    EXPECT_EQ(width, unit * c.repeats);
    if (c.big) {
      EXPECT_GT(width, INT_MAX) << "the case is about a width past an int";
    }
    text += c.unit;
    EXPECT_EQ(TextWidth(text), width + unit) << "one more letter is wider still";
  }
}

struct FarText {
  const char* name;
  std::function<void()> state;  // scale and turn
  double sx;                    // the scale along the text
  double angle;                 // degrees
};

const FarText kStates[] = {
    {"plain", [] {}, 1, 0},
    {"scaled twice", [] { SetScale(2, 2); }, 2, 0},
    {"turned 30 degrees", [] { SetRotation(30); }, 1, 30},
};

// The letters start a billion pixels to the right of the screen, or far to its left with a few
// of them on it and millions beyond it: a long text costs what it shows, and shows no more.
TEST_F(LongText, FarOffDrawsOnlyWhatReachesTheScreen) {
  SetImageFont(big_);
  const double advance = TextWidth("W");
  for (const FarText& state : kStates) {
    SCOPED_TRACE(state.name);
    const double rad = state.angle * std::acos(-1.0) / 180;
    const double along = advance * state.sx;  // pixels from one letter to the next
    const auto run = [&](const char* what, const std::function<bool()>& work) {
      SCOPED_TRACE(what);
      const rtest::Watched watched = rtest::RunWatched(work, kMemoryCapKb, kTimeCap);
      EXPECT_TRUE(watched.finished) << watched.failure;
    };
    run("six million letters a billion pixels to the right", [&] {
      Clear(0, 0, 0);
      state.state();
      DrawText(std::string(6000000, 'W'), 9.9e8, 240);
      return Ink().x1 < 0;
    });
    // Letter `shown` lands at (5, 100); the text goes on for millions of letters past the screen,
    // its pen well past an int. Turned, that letter is the 50th: each letter turns about the
    // text's handle, which must stay near enough for SDL to place it.
    const double shown = state.angle == 0 ? std::floor(9.9e8 / along) : 50;
    run("twelve million letters, a few on the screen", [&] {
      Clear(0, 0, 0);
      state.state();
      const double x = 5 - shown * along * std::cos(rad), y = 100 - shown * along * std::sin(rad);
      DrawText(std::string(12000000, 'W'), x, y);
      const Box drawn = Ink();
      const std::vector<uint32_t> screen = Screen();
      // The same letters as a short text drawn where they landed.
      Clear(0, 0, 0);
      const double back = 2 * along;  // two letters before, for ink that reaches forward
      DrawText(std::string(8, 'W'), 5 - back * std::cos(rad), 100 - back * std::sin(rad));
      const Box wanted = Ink();
      if (wanted.x1 < 0 || drawn.x1 < 0) return false;
      if (state.angle == 0) return screen == Screen();
      const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
      return near(drawn.x0, wanted.x0) && near(drawn.y0, wanted.y0) &&
             near(drawn.x1, wanted.x1) && near(drawn.y1, wanted.y1);
    });
  }
}

}  // namespace
