// Fonts and text: the built-in 8 x 16 font, TrueType fonts at a pixel size, measuring, tinting,
// Latin-1 codes, rotation and scale about the text handle.
#include "render_test_util.h"

using namespace platform;

namespace {

// Path to the DejaVu Sans face under the DEJAVU_DIR directory fixed at build time; the TrueType
// tests and the font-loading tests share it.
const std::string kSans = std::string(DEJAVU_DIR) + "/DejaVuSans.ttf";

// Bounding box of the pixels that differ from black.
struct Box {
  // The corners start past any real pixel, so the first inked pixel replaces all four through min
  // and max; while count is zero the corners mean nothing, which is why Empty() looks at count
  // alone.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  int count = 0;
  bool Empty() const { return count == 0; }
};

// Grabs the w x h region at the screen origin and bounds every pixel whose RGB is not zero,
// ignoring alpha; the bounds are inclusive, so one inked pixel at (3, 4) gives x0 = x1 = 3 and y0
// = y1 = 4.
Box Ink(int w, int h) {
  Pixmap p = GrabPixmap(0, 0, w, h);
  Box b;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if ((p.Read(x, y) & 0xFFFFFF) == 0) continue;
      b.x0 = std::min(b.x0, x);
      b.y0 = std::min(b.y0, y);
      b.x1 = std::max(b.x1, x);
      b.y1 = std::max(b.y1, y);
      ++b.count;
    }
  }
  return b;
}

class Text : public rtest::DisplayTest {
 protected:
  // A null Font selects the built-in font, and the black clear lets Ink treat any non-black pixel
  // as text drawn by the test.
  void SetUp() override {
    rtest::DisplayTest::SetUp();
    SetImageFont(Font());
    Clear(0, 0, 0);
    SetBlend(ALPHABLEND);
  }
  // Puts the built-in font back so a TrueType font chosen in one test does not change the
  // measurements of the next.
  void TearDown() override {
    SetImageFont(Font());
    rtest::DisplayTest::TearDown();
  }
};

TEST_F(Text, BuiltinFontMeasuresEightPerPrintableCharacterAndSixteenHigh) {
  // Each printable byte from 0x20 to 0x7f is 8 wide, so " ~\x7f" is 24 wide; control bytes, bytes
  // from 0x80 up, the newline and an embedded NUL add nothing, so "a\nb" is 16 wide. The height is
  // 16 even for the empty string.
  struct Case {
    std::string text;
    double width;
  } cases[] = {{"", 0},      {"A", 8},          {"Hello, World!", 104}, {" ~\x7f", 24},
               {"\x1f", 0},  {"\x80\xe9\xff", 0}, {"a\nb", 16},          {std::string("x\0y", 3), 16}};
  for (const Case& c : cases) {
    EXPECT_EQ(TextWidth(c.text), c.width) << c.text;
    EXPECT_EQ(TextHeight(c.text), 16) << c.text;
  }
}

// "HWgj" drawn at (10, 20) fills four 8 x 16 cells, so the ink must lie in x 10..41 and y 20..35.
TEST_F(Text, BuiltinGlyphsStayInsideTheirCellsAndTakeTheColourExactly) {
  SetColor(12, 200, 77);
  DrawText("HWgj", 10, 20);
  Box b = Ink(100, 60);
  ASSERT_FALSE(b.Empty());
  EXPECT_GE(b.x0, 10);
  EXPECT_LE(b.x1, 41);
  EXPECT_GE(b.y0, 20);
  EXPECT_LE(b.y1, 35);
  EXPECT_GT(b.y1, 32);  // descenders of g and j reach below the baseline
  Pixmap p = GrabPixmap(0, 0, 100, 60);
  // The built-in glyphs have no smoothed edges: every pixel that is not opaque black must be
  // exactly (12, 200, 77), which is 0x0C, 0xC8, 0x4D.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x) {
      uint32_t v = p.Read(x, y);
      if (v != 0xFF000000u) {
        EXPECT_EQ(v, 0xFF0CC84Du) << x << "," << y;
      }
    }
}

TEST_F(Text, CodesWithoutAGlyphDrawNothing) {
  DrawText("\x01\x80\xe9\xff", 10, 10);
  EXPECT_TRUE(Ink(100, 60).Empty());
  // If the pen had advanced over \xe9, the A would start at x = 18, past the bound checked below.
  DrawText("\xe9" "A", 10, 10);  // the A is drawn at the pen, which did not move
  Box b = Ink(100, 60);
  EXPECT_GE(b.x0, 10);
  EXPECT_LE(b.x1, 17);
}

TEST_F(Text, TextHandleRotationAndScale) {
  // "MM" is 16 x 16, so with the handle at its centre and the text drawn at (50, 50), the ink lies
  // in x 34..65 and y 42..57.
  SetHandle(16, 8);  // centre of a two-character text
  DrawText("MM", 50, 50);
  Box plain = Ink(200, 150);
  EXPECT_GE(plain.x0, 34);
  EXPECT_LE(plain.x1, 65);
  EXPECT_GE(plain.y0, 42);
  EXPECT_LE(plain.y1, 57);
  Clear(0, 0, 0);
  SetHandle(0, 0);
  // "MMMM" is 32 x 16 about handle (0, 0) at (100, 40); turned clockwise, its length runs down y
  // 40..72 and its height runs left over x 84..100.
  SetRotation(90);  // clockwise: reads downwards, the glyph tops face right
  DrawText("MMMM", 100, 40);
  SetRotation(0);
  Box turned = Ink(200, 150);
  EXPECT_GE(turned.x0, 84);
  EXPECT_LE(turned.x1, 100);
  EXPECT_GE(turned.y0, 40);
  EXPECT_LE(turned.y1, 72);
  EXPECT_GT(turned.y1 - turned.y0, 24);  // long side vertical
  Clear(0, 0, 0);
  // The 16 x 16 "MM" becomes 32 x 48 from (10, 10), so its ink is wider than the 16 columns an
  // unscaled "MM" could have, yet it ends by x 42 and y 58.
  SetScale(2, 3);
  DrawText("MM", 10, 10);
  SetScale(1, 1);
  Box scaled = Ink(200, 150);
  EXPECT_GT(scaled.x1 - scaled.x0, 24);
  EXPECT_LE(scaled.x1, 10 + 32);
  EXPECT_LE(scaled.y1, 10 + 48);
  EXPECT_EQ(TextWidth("MM"), 16);  // measuring ignores the scale
}

TEST_F(Text, TrueTypeFontAtAPixelSize) {
  // Loads DejaVu Sans at 25 pixels. The line height, measured from the empty string, lies between
  // 27 and 32 and is the same for any text. Widths add with no kerning, so "AB" is as wide as "A"
  // plus "B", and Latin-1 \xe9 is as wide as e.
  Font font = LoadImageFont(kSans, 25);
  ASSERT_TRUE(font) << font.Error();
  EXPECT_EQ(font.Size(), 25);
  SetImageFont(font);
  EXPECT_TRUE(GetImageFont());
  const double h = TextHeight("");
  EXPECT_GE(h, 27);
  EXPECT_LE(h, 32);
  EXPECT_EQ(TextHeight("Wg"), h);
  EXPECT_GT(TextWidth("W"), TextWidth("i"));
  EXPECT_EQ(TextWidth("AB"), TextWidth("A") + TextWidth("B"));
  EXPECT_GT(TextWidth("\xe9"), 0);  // Latin-1 e acute
  EXPECT_EQ(TextWidth("\xe9"), TextWidth("e"));
  SetColor(0, 200, 0);
  DrawText("Hello \xe9", 5, 5);
  Pixmap p = GrabPixmap(0, 0, 200, 60);
  int full = 0, partial = 0, maxGreen = 0;
  Box b;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) {
      uint32_t v = p.Read(x, y);
      // With the text on black, the tint may only scale green; ASSERT_EQ stops the scan at the
      // first pixel with red or blue set.
      ASSERT_EQ(v & 0xFF00FF, 0u) << "tint keeps red and blue at 0";
      int g = (v >> 8) & 255;
      maxGreen = std::max(maxGreen, g);
      full += g == 200;
      partial += g > 0 && g < 200;
      if (g > 0) {
        b.x0 = std::min(b.x0, x);
        b.x1 = std::max(b.x1, x);
        b.y0 = std::min(b.y0, y);
        b.y1 = std::max(b.y1, y);
      }
    }
  EXPECT_EQ(maxGreen, 200);
  // Pixels at the full 200 form the glyph bodies, and pixels between 1 and 199 show the smoothing.
  // Together with the bounds below, they keep the ink inside the measured box that starts at (5,
  // 5).
  EXPECT_GT(full, 50);
  EXPECT_GT(partial, 20);  // smoothed edges
  EXPECT_GE(b.x0, 5);
  EXPECT_LE(b.x1, 5 + TextWidth("Hello \xe9") + 1);
  EXPECT_GE(b.y0, 5);
  EXPECT_LE(b.y1, 5 + h);
  // A null font selects the built-in font again.
  SetImageFont(Font());
  EXPECT_EQ(TextHeight("x"), 16);
}

TEST_F(Text, UnsmoothedFontsHaveHardEdges) {
  // The third argument of 0 is used here to load the face without smoothing; with the default
  // colour, each pixel must then be either black or pure white.
  Font font = LoadImageFont(kSans, 20, 0);
  ASSERT_TRUE(font);
  SetImageFont(font);
  DrawText("Hello", 5, 5);
  Pixmap p = GrabPixmap(0, 0, 100, 40);
  int ink = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x) {
      uint32_t v = p.Read(x, y) & 0xFFFFFF;
      EXPECT_TRUE(v == 0 || v == 0xFFFFFF) << x << "," << y;
      ink += v != 0;
    }
  EXPECT_GT(ink, 50);
}

TEST(Fonts, FailuresGiveANullFontThatRemembersWhy) {
  // This test runs without the display fixture. A failed load still yields a Font that is false
  // and keeps its path and a non-empty error, for a missing file, a file of plain text, a size of
  // 0 or an empty path.
  Font missing = LoadImageFont(rtest::TempPath("no-such-font.ttf"), 20);
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.Path(), rtest::TempPath("no-such-font.ttf"));
  EXPECT_FALSE(missing.Error().empty());
  std::FILE* f = std::fopen(rtest::TempPath("not-a-font.ttf").c_str(), "wb");
  std::fputs("this is no font", f);
  std::fclose(f);
  Font garbage = LoadImageFont(rtest::TempPath("not-a-font.ttf"), 20);
  EXPECT_FALSE(garbage);
  EXPECT_FALSE(garbage.Error().empty());
  EXPECT_FALSE(LoadImageFont(kSans, 0));
  EXPECT_FALSE(LoadImageFont("", 12));
}

TEST(Fonts, LoadedBeforeTheDisplayAndUsableAfterReopening) {
  // The 0 leaves any SDL_VIDEODRIVER already set in place; otherwise the dummy driver lets a
  // display open headless. The display is closed so the font is loaded while none exists.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  CloseDisplay();
  Font font = LoadImageFont(kSans, 30);
  ASSERT_TRUE(font);
  // Two open-and-close rounds show that the font loaded earlier still draws after reopening; the
  // count in the built-in font's first 16 x 16 cell at (60, 10) shows that the built-in font draws
  // too.
  for (int round = 0; round < 2; ++round) {
    OpenDisplay(120, 60);
    SetClsColor(0, 0, 0);
    Cls();
    SetBlend(ALPHABLEND);
    SetImageFont(font);
    DrawText("II", 10, 10);
    SetImageFont(Font());
    DrawText("II", 60, 10);
    EXPECT_FALSE(Ink(120, 60).Empty());
    Pixmap p = GrabPixmap(60, 10, 16, 16);
    int builtinInk = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) builtinInk += (p.Read(x, y) & 0xFFFFFF) != 0;
    EXPECT_GT(builtinInk, 10) << round;
    CloseDisplay();
  }
}

}  // namespace
