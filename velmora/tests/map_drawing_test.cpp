// Map drawing: the visible diagonals, the tile under the mouse, depth order and the drawing state
// the map leaves behind, read back from the (dummy) display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/color_helpers.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "platform/testing.h"
#include "world_fixture.h"

namespace velmora {
namespace {

using testworld::WorldTest;

TEST(MapDrawingRange, OnlyDiagonalsAndColumnsThatReachTheScreenAreVisited) {
  struct Diagonals {
    float oy;
    int dStart, dEnd;
  };
  for (const Diagonals& c : std::vector<Diagonals>{{0, -18, 20}, {-497, 12, 51}, {-184, -7, 32}}) {
    int dStart = 0, dEnd = 0;
    TTileMap::visibleDiagonals(c.oy, dStart, dEnd);
    EXPECT_EQ(dStart, c.dStart) << c.oy;
    EXPECT_EQ(dEnd, c.dEnd) << c.oy;
  }

  TTileMap m;  // only its size matters
  m.setMapSize(30, 20);
  struct Columns {
    int d;
    float ox;
    int rMin, rMax;
  };
  const std::vector<Columns> cases = {
      {20, -160, 6, 19},
      {0, 0, 0, 6},     // of which only (0, 0) is a tile
      {-5, 0, 0, 4},       // no tile at all on a negative diagonal
      {60, -160, 26, 29},  // limited to the map's last column
  };
  for (const Columns& c : cases) {
    int rMin = 0, rMax = 0;
    m.visibleColumns(c.d, c.ox, rMin, rMax);
    EXPECT_EQ(rMin, c.rMin) << c.d;
    EXPECT_EQ(rMax, c.rMax) << c.d;
  }
}

// A tower that paints its tile's box in one colour and can upset the drawing state.
class PaintTower : public TTower {
 public:
  uint32_t paint = 0xFF0000FF;
  bool upset = false;
  void process(double, TTileMap&) override {}
  void draw(TTileMap& map) override {
    setIntColor(paint);
    platform::DrawRect(x + map.offset_x + 16, y + map.offset_y - 16, 32, 48);
    if (upset) {
      platform::SetColor(10, 20, 30);
      platform::SetAlpha(0.25);
      platform::SetBlend(platform::LIGHTBLEND);
      platform::SetRotation(33);
      platform::SetScale(2, 3);
    }
  }
};

class MapDrawingTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    OpenDisplay();
    platform::testing::ResetInput();
    TTileMap& m = MakeMap(std::vector<std::string>(12, std::string(12, '#')));
    m.offset_x = 0;
    m.offset_y = -184;  // the top corner at (400, 116)
  }
  void TearDown() override {
    platform::testing::ResetInput();
    WorldTest::TearDown();
  }
  static uint32_t Pixel(double x, double y) {
    return platform::GrabPixmap(static_cast<int>(x), static_cast<int>(y), 1, 1).Read(0, 0) &
           0xFFFFFF;
  }
  // The screen point of tile (l, r)'s centre.
  void Centre(float l, float r, float& x, float& y) const {
    map->getXYforLR(l, r, x, y);
    x += 32;
    y += 16;
  }
  void MoveMouse(int x, int y) {
    platform::testing::PushMouseMove(x, y);
    platform::MouseX();  // takes the pending events in
  }
  void Draw() {
    platform::SetClsColor(0, 0, 0);
    platform::Cls();
    map->draw();
  }
};

TEST_F(MapDrawingTest, TheTileUnderTheMouseIsDrawnAtHalfBrightness) {
  float x = 0, y = 0, ox = 0, oy = 0;
  Centre(4, 7, x, y);
  Centre(7, 4, ox, oy);
  MoveMouse(static_cast<int>(x), static_cast<int>(y));
  Draw();
  const uint32_t under = Pixel(x + 3, y);
  const uint32_t other = Pixel(ox + 3, oy);
  ASSERT_NE(other, 0u);
  for (int shift : {16, 8, 0}) {
    const int full = static_cast<int>((other >> shift) & 0xFF);
    const int half = static_cast<int>((under >> shift) & 0xFF);
    EXPECT_NEAR(half, full * 128 / 255, 2) << shift;
  }

  // Beside the map, the edge tile that the clamping gives is the one darkened.
  MoveMouse(5, 5);
  int ml = -1, mr = -1;
  map->getLRforXY(5, 5, ml, mr);
  EXPECT_EQ(mr, 0);
  Centre(static_cast<float>(ml), static_cast<float>(mr), x, y);
  Draw();
  const uint32_t edge = Pixel(x + 3, y);
  EXPECT_LT((edge >> 16) & 0xFF, ((other >> 16) & 0xFF) * 3 / 4);
}

TEST_F(MapDrawingTest, NearerObjectsCoverFartherOnesAndTiesKeepListOrder) {
  // A red enemy and a blue tower on one tile: equal depth, enemies come first, the tower covers.
  const auto red = MakeKind("red", 0xFFFF0000, 100, 0.001, 1, "res/enemy_beetle.png");
  const auto enemy = PlaceEnemy(red, 5, 5);
  auto tower = TTower::Make<PaintTower>();
  tower->l = tower->r = 5;
  float x = 0, y = 0;
  Centre(5, 5, x, y);
  Draw();
  EXPECT_EQ(Pixel(x - 4, y - 6), 0x0000FFu);

  // A fraction of a tile nearer the viewer, the enemy is drawn after the tower.
  enemy->r = 5.25f;
  Draw();
  Centre(5, 5.25f, x, y);
  const uint32_t front = Pixel(x - 4, y - 6);
  EXPECT_GT(front >> 16, 0x40u);
  EXPECT_EQ(front & 0xFFFF, 0u);

  // Two enemies on one spot: the older one first, the newer one on top.
  enemy->r = 8;
  const auto green = MakeKind("green", 0xFF00FF00, 100, 0.001, 1, "res/enemy_beetle.png");
  PlaceEnemy(green, 5, 8);
  Draw();
  Centre(5, 8, x, y);
  const uint32_t top = Pixel(x - 4, y - 6);
  EXPECT_EQ(top >> 16, 0u);
  EXPECT_GT((top >> 8) & 0xFF, 0x40u);
}

TEST_F(MapDrawingTest, ParticlesAreDrawnOverEverythingAndTheStateIsPutBack) {
  auto tower = TTower::Make<PaintTower>();
  tower->l = tower->r = 5;
  tower->upset = true;
  float x = 0, y = 0;
  Centre(5, 5, x, y);
  const auto burst = TParticleExplosionEmitter::Create(
      platform::LoadImage("res/expl1.png"), {{255, 0, 255, 0}}, x - map->offset_x,
      y - map->offset_y, 0, 100000, 100000, 3);
  platform::MidHandleImage(burst->particleimage);
  TParticleEmitter::processAll(1);
  Draw();
  const uint32_t centre = Pixel(x, y);
  EXPECT_GT((centre >> 8) & 0xFF, 0xC0u);  // the green particles over the blue tower
  EXPECT_LT(centre & 0xFF, 0x20u);
  int r = 0, g = 0, b = 0;
  platform::GetColor(r, g, b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 255);
  EXPECT_EQ(b, 255);
  EXPECT_DOUBLE_EQ(platform::GetAlpha(), 1);
  EXPECT_EQ(platform::GetBlend(), platform::ALPHABLEND);
  EXPECT_DOUBLE_EQ(platform::GetRotation(), 0);
  double sx = 0, sy = 0;
  platform::GetScale(sx, sy);
  EXPECT_DOUBLE_EQ(sx, 1);
  EXPECT_DOUBLE_EQ(sy, 1);
}

TEST_F(MapDrawingTest, TilesMeetWithoutGapsAndTruncateToWholePixels) {
  map->offset_x = -0.5f;  // every tile corner lands half a pixel left: drawn truncated
  MoveMouse(799, 0);
  Draw();
  // Inside the map's diamond no pixel stays black: the tiles cover it without seams.
  const platform::Pixmap screen = platform::GrabPixmap(0, 0, 800, 600);
  int black = 0;
  for (int l = 0; l < 12; ++l) {
    for (int r = 0; r < 12; ++r) {
      float cx = 0, cy = 0;
      Centre(static_cast<float>(l), static_cast<float>(r), cx, cy);
      for (int dy = -14; dy <= 14; ++dy) {
        const int yy = static_cast<int>(cy) + dy;
        const int half = 30 - 2 * std::abs(dy);
        for (int dx = -half; dx <= half; ++dx) {
          const int xx = static_cast<int>(cx) + dx;
          if (xx < 0 || xx >= 800 || yy < 0 || yy >= 600) continue;
          if ((screen.Read(xx, yy) & 0xFFFFFF) == 0) ++black;
        }
      }
    }
  }
  EXPECT_EQ(black, 0);
}

}  // namespace
}  // namespace velmora
