// Colour distance, hue wheel, packed colours and beam drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/color_helpers.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/pixmap.h"

namespace velmora {
namespace {

struct DistanceCase {
  uint32_t a, b;
  double expected;
};

TEST(ColorHelpers, ColorDistanceIgnoresOpacityAndIsSymmetric) {
  const std::vector<DistanceCase> cases = {
      {0xFFFFFFFF, 0xFF000000, 1.0},
      {0xFFFF0000, 0xFF00FF00, std::sqrt(2.0 / 3.0)},
      {0xFFFFFFFF, 0xFF0088FF, 0.6371},
      {0x0000FF00, 0xFF00FF00, 0.0},  // poison's colour against a pure green enemy
      {0x12345678, 0x12345678, 0.0},
      {0xFF808080, 0x00808080, 0.0},
      {0xFF000000, 0xFF0000FF, std::sqrt(1.0 / 3.0)},
  };
  for (const DistanceCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " / " + std::to_string(c.b));
    EXPECT_NEAR(calcColorDistance(c.a, c.b), c.expected, 5e-5);
    EXPECT_EQ(calcColorDistance(c.a, c.b), calcColorDistance(c.b, c.a));
  }
}

TEST(ColorHelpers, TripleOnOfIsATrapezoidOfPeriodSix) {
  const std::vector<std::pair<double, double>> cases = {
      {0, 0},   {0.5, 0.5}, {1, 1},   {2, 1},   {3, 1},   {3.25, 0.75},
      {4, 0},   {5, 0},     {6, 0},   {7, 1},   {6.5, 0.5}, {10.5, 0},  {-0.5, -0.5},
  };
  for (const auto& [x, expected] : cases) EXPECT_DOUBLE_EQ(TripleOnOf(x), expected) << x;
}

TEST(ColorHelpers, SaturatedColorsRunAroundTheWheel) {
  const std::vector<std::pair<double, uint32_t>> wheel = {
      {0, 0xFF00FF00},   {0.5, 0xFF7FFF00}, {1, 0xFFFFFF00},   {1.5, 0xFFFF7F00},
      {2, 0xFFFF0000},   {2.5, 0xFFFF007F}, {3, 0xFFFF00FF},   {3.5, 0xFF7F00FF},
      {4, 0xFF0000FF},   {4.5, 0xFF007FFF}, {5, 0xFF00FFFF},   {5.5, 0xFF00FF7F},
      {6, 0xFF00FF00},   {8, 0xFFFF0000},
  };
  for (const auto& [hue, expected] : wheel) {
    EXPECT_EQ(getSaturatedColor(hue), expected) << "hue " << hue;
  }
}

TEST(ColorHelpers, DistanceHelper) {
  EXPECT_DOUBLE_EQ(distance(1, 2, 4, 6), 5.0);
  EXPECT_DOUBLE_EQ(distance(-3, 0, -3, 0), 0.0);
}

class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::OpenDisplay(100, 300);
    platform::SetBlend(platform::SOLIDBLEND);
    // A 2 x 16 opaque white strip with its handle at the top-left corner.
    platform::Pixmap strip = platform::CreatePixmap(2, 16);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 2; ++x) strip.Write(x, y, 0xFFFFFFFF);
    }
    strip_ = platform::LoadImage(strip);
    ASSERT_TRUE(strip_);
  }
  void TearDown() override { platform::CloseDisplay(); }

  // Rows of column 50 that are white, as a string of '#' and '.' from y0 to y1.
  std::string column(int y0, int y1) {
    const platform::Pixmap shot = platform::GrabPixmap(0, 0, 100, 300);
    std::string out;
    for (int y = y0; y <= y1; ++y) out += (shot.Read(50, y) & 0xFFFFFF) == 0xFFFFFF ? '#' : '.';
    return out;
  }
  void clear() {
    platform::SetClsColor(0, 0, 0);
    platform::Cls();
  }

  platform::Image strip_;
};

TEST_F(Drawing, SetIntColorAppliesColourAndOpacity) {
  setIntColor(0x80FF2200);
  int r = 0, g = 0, b = 0;
  platform::GetColor(r, g, b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0x22);
  EXPECT_EQ(b, 0);
  EXPECT_NEAR(platform::GetAlpha(), 128.0 / 255.0, 1e-6);
  setIntColor(0xFFFFFFFF);
  EXPECT_EQ(platform::GetAlpha(), 1.0);
}

// Pieces sit every image height from the start, never at the start and never shortened at the end.
TEST_F(Drawing, ImageLinePlacesWholePiecesAlongTheSegment) {
  struct Case {
    const char* what;
    double length;
    int firstLitY;  // upward from y 200: pieces cover [200 - d, 200 - d + 16)
  };
  const std::vector<Case> cases = {
      {"length 100: pieces at 16 .. 96", 100, 104},
      {"length 96.5: the last piece at 80", 96.5, 120},
      {"length 17: one piece", 17, 184},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear();
    DrawImageLine(strip_, 50, 200, 50, 200 - c.length);
    const std::string col = column(90, 205);
    const std::string expected = std::string(static_cast<size_t>(c.firstLitY - 90), '.') +
                                 std::string(static_cast<size_t>(200 - c.firstLitY), '#') +
                                 std::string(6, '.');
    EXPECT_EQ(col, expected);
  }
}

TEST_F(Drawing, ShortOrEmptyImageLinesDrawNothingAndResetTheRotation) {
  for (const double length : {0.0, 10.0, 16.0}) {
    SCOPED_TRACE(length);
    clear();
    platform::SetRotation(45);
    DrawImageLine(strip_, 50, 200, 50, 200 - length);
    EXPECT_EQ(platform::GetRotation(), 0.0);
    EXPECT_EQ(column(150, 220), std::string(71, '.'));
  }
}

TEST_F(Drawing, ImageLineTurnsTheImageTopTowardTheEnd) {
  // Downward: the strip turns half round about its top-left handle, so each piece lies above
  // its point.
  clear();
  platform::SetRotation(10);
  DrawImageLine(strip_, 51, 100, 51, 150);  // pieces at 116, 132, 148
  EXPECT_EQ(platform::GetRotation(), 0.0);
  const std::string col = column(95, 152);
  EXPECT_EQ(col.substr(0, 5), ".....");               // nothing above 100
  EXPECT_EQ(col.substr(150 - 95 - 1, 4), "....");     // nothing past the last piece's point
  EXPECT_EQ(col.substr(120 - 95, 20), std::string(20, '#'));
}

}  // namespace
}  // namespace velmora
