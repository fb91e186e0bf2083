// Turned text on SDL's software renderer: drawn at its angle rounded to a fiftieth of a degree, its
// glyphs kept turned like turned pictures, so that a wobbling menu turns each glyph once per angle
// and then only draws; the pixels are SDL's own at the rounded angle, and unturned text is drawn
// as it always was.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "render_internal.h"
#include "render_test_util.h"

using namespace platform;

namespace {

const std::string kSans = std::string(DEJAVU_DIR) + "/DejaVuSans.ttf";
constexpr int kW = 400, kH = 200;

class TurnedText : public rtest::DisplayTest {
 protected:
  void SetUp() override {
    width_ = kW;
    height_ = kH;
    rtest::DisplayTest::SetUp();
  }
  void TearDown() override {
    render::UseTransformedCopies(true);
    SetImageFont(Font());
    rtest::DisplayTest::TearDown();
  }
};

// How text is drawn: font, colour, opacity and blend.
struct Look {
  const char* name;
  int style;  // -1: the built-in font
  int blend;
  int r, g, b;
  double alpha;
};
const Look kLooks[] = {
    {"smoothed white", SMOOTHFONT, ALPHABLEND, 255, 255, 255, 1},
    {"smoothed red", SMOOTHFONT, ALPHABLEND, 255, 0, 0, 1},
    {"smoothed tinted and faded", SMOOTHFONT, ALPHABLEND, 90, 200, 255, 0.45},
    {"smoothed in light blend", SMOOTHFONT, LIGHTBLEND, 200, 120, 60, 0.8},
    {"smoothed in mask blend", SMOOTHFONT, MASKBLEND, 255, 255, 255, 1},
    {"hard-edged white", 0, ALPHABLEND, 255, 255, 255, 1},
    {"hard-edged faded", 0, ALPHABLEND, 255, 255, 255, 0.6},
    {"built-in", -1, ALPHABLEND, 255, 255, 0, 1},
};

Font FontOf(const Look& look) {
  return look.style < 0 ? Font() : LoadImageFont(kSans, 40, look.style);
}

// Stripes under the text, so that any difference in blending shows.
void Backdrop() {
  SetBlend(SOLIDBLEND);
  SetAlpha(1);
  SetRotation(0);
  SetScale(1, 1);
  SetHandle(0, 0);
  for (int stripe = 0; stripe < kW / 25; ++stripe) {
    SetColor(30 + stripe * 13, 200 - stripe * 9, 70 + (stripe % 3) * 70);
    DrawRect(stripe * 25, 0, 25, kH);
  }
}

// A menu line drawn as a wobbling title is: scaled, turned about a handle in the middle of the
// text.
void DrawLine(const Look& look, double angle, double sx, double sy) {
  SetBlend(look.blend);
  SetColor(look.r, look.g, look.b);
  SetAlpha(look.alpha);
  SetScale(sx, sy);
  SetRotation(angle);
  const std::string line = "Quorvel-Tower";
  SetHandle(TextWidth(line) / 2, 20);
  DrawText(line, kW / 2.0 + 0.3, kH / 2.0 + 0.6);
  SetRotation(0);
  SetScale(1, 1);
  SetHandle(0, 0);
}

// The display after DrawLine over the stripes.
std::vector<uint32_t> LineDrawn(const Look& look, double angle, double sx, double sy) {
  Backdrop();
  DrawLine(look, angle, sx, sy);
  return *GrabPixmap(0, 0, kW, kH).pixels;
}

// Where two screens first differ, or -1.
long FirstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    if ((a[i] & 0xFFFFFFu) != (b[i] & 0xFFFFFFu)) return static_cast<long>(i);
  }
  return -1;
}

TEST_F(TurnedText, DrawnAsSdlDrawsItAtTheAngleRoundedToAFiftiethOfADegree) {
  struct Turn {
    double exact, rounded;
    double sx, sy;
  };
  const Turn kTurns[] = {
      {0.4937, 0.5, 0.5 * 2.4, 2}, {-0.3012, -0.3, 2.4, 2}, {0.011, 0.02, 1, 1},
      {33.337, 33.34, 1, 1},       {-0.171, -0.18, -1.3, 1}, {179.993, 180, 0.7, 0.8},
  };
  for (const Look& look : kLooks) {
    const Font font = FontOf(look);
    ASSERT_TRUE(look.style < 0 || font) << font.Error();
    SetImageFont(font);
    for (const Turn& turn : kTurns) {
      SCOPED_TRACE(std::string(look.name) + " at " + std::to_string(turn.exact));
      render::UseTransformedCopies(false);
      const std::vector<uint32_t> sdl = LineDrawn(look, turn.rounded, turn.sx, turn.sy);
      render::UseTransformedCopies(true);
      // Asked for three times: drawn by SDL, then from the copy made, then from the copy kept.
      std::vector<uint32_t> kept;
      for (int time = 0; time < 3; ++time) kept = LineDrawn(look, turn.exact, turn.sx, turn.sy);
      const long at = FirstDifference(sdl, kept);
      EXPECT_EQ(at, -1) << "differs at " << at % kW << ", " << at / kW;
    }
  }
}

TEST_F(TurnedText, UnturnedTextIsDrawnAsEverAndKeptNowhere) {
  struct Case {
    const char* name;
    double angle, sx, sy;
  };
  // A turn under a hundredth of a degree rounds to none.
  const Case kCases[] = {{"plain", 0, 1, 1},         {"scaled", 0, 1.2, 2},
                         {"mirrored", 0, -1.5, 1},   {"upside down", 0, 1, -1},
                         {"turned a hair", 0.004, 1.2, 2}};
  for (const Look& look : kLooks) {
    const Font font = FontOf(look);
    SetImageFont(font);
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(look.name) + ", " + c.name);
      render::UseTransformedCopies(false);
      const std::vector<uint32_t> sdl = LineDrawn(look, 0, c.sx, c.sy);
      render::UseTransformedCopies(true);
      const uint64_t made = render::TransformedCopiesMade();
      std::vector<uint32_t> drawn;
      for (int time = 0; time < 3; ++time) drawn = LineDrawn(look, c.angle, c.sx, c.sy);
      const long at = FirstDifference(sdl, drawn);
      EXPECT_EQ(at, -1) << "differs at " << at % kW << ", " << at / kW;
      EXPECT_EQ(render::TransformedCopiesMade(), made);
    }
  }
}

// A menu title wobbling half a degree each way as time passes, frame after frame.
TEST_F(TurnedText, AWobblingTitleIsTurnedOncePerGlyphAndAngleThenOnlyDrawn) {
  const Font font = LoadImageFont(kSans, 40, SMOOTHFONT);
  ASSERT_TRUE(font) << font.Error();
  SetImageFont(font);
  const Look white = kLooks[0];
  const std::string line = "Quorvel-Tower";
  int glyphs = 0;
  for (const char c : line) glyphs += c != ' ';
  // Frames 16.7 ms apart, the angle half the sine of the time in degrees.
  const auto frames = [&](int from, int count) {
    for (int frame = from; frame < from + count; ++frame) {
      DrawLine(white, std::sin(frame * 16.7 * M_PI / 180) / 2, 1.2, 2);
    }
  };
  const size_t before = render::TransformedCopies();
  frames(0, 500);  // long enough to reach every angle at least twice
  const uint64_t warm = render::TransformedCopiesMade();
  EXPECT_GT(render::TransformedCopies(), before) << "no glyph kept";
  // 51 angles from -0.5 to 0.5 degrees.
  EXPECT_LE(render::TransformedCopies(), before + 51 * size_t(glyphs));
  frames(500, 3000);
  EXPECT_EQ(render::TransformedCopiesMade(), warm) << "copies made after the warm-up";
  EXPECT_LE(render::TransformedBytes(), render::TransformedBytesBudget());
}

// A menu of 800 x 600 shown full screen on 1920 x 1200: a 100-pixel title at scale (1.2, 2) and
// three 50-pixel buttons at (2.4, 2), every glyph at each of the 51 angles the wobble reaches.
// Kept as they come out of SDL (four bytes a pixel) they would need more than the budget of four
// screens, and would be dropped and made again round after round.
class FullScreenMenu : public TurnedText {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    OpenDisplay(1920, 1200, 0);
  }
};

TEST_F(FullScreenMenu, EveryGlyphAtEveryAngleFitsTheBudgetOfKeptCopies) {
  const Font title = LoadImageFont(kSans, 100, SMOOTHFONT);
  const Font button = LoadImageFont(kSans, 50, SMOOTHFONT);
  ASSERT_TRUE(title && button);
  SetBlend(ALPHABLEND);
  const auto line = [](const std::string& text, double x, double y) {
    SetHandle(TextWidth(text) / 2, 25);
    DrawText(text, x, y);
  };
  const auto rounds = [&](int count) {
    for (int round = 0; round < count; ++round) {
      for (int step = -25; step <= 25; ++step) {
        SetRotation(step * 0.02);
        SetImageFont(title);
        SetScale(1.2, 2);
        line("Quorvel-Towerdefense", 960, 100);
        SetImageFont(button);
        SetScale(2.4, 2);
        line("Singleplayer", 960, 500);
        line("Options", 960, 700);
        line("End Game", 960, 900);
      }
    }
    SetRotation(0);
    SetScale(1, 1);
  };
  rounds(2);
  const uint64_t made = render::TransformedCopiesMade();
  rounds(2);
  EXPECT_EQ(render::TransformedCopiesMade(), made) << "copies dropped and made again";
  EXPECT_LE(render::TransformedBytes(), render::TransformedBytesBudget());
}

}  // namespace
