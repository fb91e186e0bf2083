// The kept ground pictures. On displays that show the virtual screen 1:1 (with bars or without)
// the kept picture gives the very pixels of drawing every tile, on shipped levels scrolled to
// whole and fractional offsets, with the mouse on the map and beside it, and is composed again
// only when a tile changes or the view leaves it. On every display that scales, in a window or in
// a full screen shown in another mode, the ground is the 800 x 600 frame scaled: no seam between
// tiles; it is composed again only when the view, a tile or the tile under the mouse changes,
// and its display pixels are kept while it rests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "game_display.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "platform/random.h"
#include "world_fixture.h"

namespace velmora {
namespace {

using testworld::WorldTest;

const char* const SHIPPED_LEVELS[] = {"level/level1.xml", "level/level4.xml"};

// Views of a shipped level: the offset and where the mouse is, in the units the map reads it.
struct View {
  float ox, oy;
  int mouseX, mouseY;
};
const std::vector<View> VIEWS = {
    {0, -184, 400, 300},             // the top corner in view, the mouse on the map
    {-160.5f, -497.25f, 123, 77},    // fractional: corners left of and above the area truncate
    {-31.75f, -300, 5, 5},           // mouse beside the map: the clamped edge tile is darkened
    {300.25f, -184.5f, 795, 596},    // the map's left corner, background round it
    {-900.5f, -1200.75f, 650, 420},  // far down and right: only a corner of ground
};

class GroundLayerTest : public WorldTest {
 protected:
  void TearDown() override {
    platform::testing::ResetInput();
    WorldTest::TearDown();
  }

  // A display set up as the game sets it up: the 800 x 600 area scaled, centred, clipped; in a
  // window, or in full screen shown in whichever mode the driver has.
  void OpenGameDisplay(int width, int height, bool fullScreen = false) {
    velmora::OpenGameDisplay(width, height, fullScreen ? 32 : 0);
  }
  void CloseGameDisplay() { platform::CloseDisplay(); }

  // Puts the mouse where the map reads (x, y): in a full screen shown in another mode the
  // window's pixels are scaled to the display's units.
  void MoveMouse(int x, int y) {
    const int wx = x * platform::DisplayPixelWidth() / platform::DisplayWidth();
    const int wy = y * platform::DisplayPixelHeight() / platform::DisplayHeight();
    for (const int dy : {0, 1, -1}) {
      for (const int dx : {0, 1, -1}) {
        platform::testing::PushMouseMove(wx + dx, wy + dy);
        if (platform::MouseX() == x && platform::MouseY() == y) return;
      }
    }
    ADD_FAILURE() << "the mouse cannot be put at " << x << ", " << y;
  }

  // The level, its ground tiles drawn from the same random numbers each time.
  void ShowLevel(const std::string& level) {
    platform::testing::ResetInput();
    if (map) map->remove();
    map.reset();
    platform::SeedRnd(4711);
    map = TTileMap::Create(level);
  }
  void Look(const View& view) {
    map->offset_x = view.ox;
    map->offset_y = view.oy;
    MoveMouse(view.mouseX, view.mouseY);
  }

  // The whole back buffer after a frame's clear and the map's drawing, one way or the other.
  platform::Pixmap Frame(bool keepGround) {
    map->keepGround = keepGround;
    platform::SetClsColor(clsRed_, clsGreen_, clsBlue_);
    platform::Cls();
    map->draw();
    return platform::GrabPixmap(0, 0, platform::DisplayPixelWidth(),
                                platform::DisplayPixelHeight());
  }

  // Pixels that differ between drawing with the kept ground and drawing tile by tile, over three
  // frames of a view at rest.
  int Differences() {
    const platform::Pixmap tiles = Frame(false);
    int differ = 0;
    for (int frame = 0; frame < 3; ++frame) differ += Differences(Frame(true), tiles);
    return differ;
  }
  static int Differences(const platform::Pixmap& a, const platform::Pixmap& b) {
    int differ = 0;
    for (size_t i = 0; i < a.pixels->size(); ++i) {
      if ((*a.pixels)[i] != (*b.pixels)[i]) ++differ;
    }
    return differ;
  }

  // What smoothing the 800 x 600 frame can give at each of its pixels: per channel the darkest
  // and the lightest of the frame's pixels round it. Smoothing mixes the pixels next to the point
  // a display pixel shows, and a scaled copy lands on whole display pixels, which moves it by up
  // to a unit: so those within two pixels.
  struct Smoothable {
    std::vector<uint32_t> low, high;
  };
  static Smoothable SmoothableFrom(const platform::Pixmap& frame) {
    constexpr int REACH = 2;
    const auto extreme = [](uint32_t a, uint32_t b, bool lightest) {
      uint32_t out = 0;
      for (const int shift : {16, 8, 0}) {
        const uint32_t x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
        out |= (lightest ? std::max(x, y) : std::min(x, y)) << shift;
      }
      return out;
    };
    // Along rows, then along columns.
    Smoothable rows{*frame.pixels, *frame.pixels}, out = rows;
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) {
        const size_t at = static_cast<size_t>(y) * 800 + x;
        for (int xx = std::max(0, x - REACH); xx <= std::min(799, x + REACH); ++xx) {
          const uint32_t c = (*frame.pixels)[static_cast<size_t>(y) * 800 + xx];
          rows.low[at] = extreme(rows.low[at], c, false);
          rows.high[at] = extreme(rows.high[at], c, true);
        }
      }
    }
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) {
        const size_t at = static_cast<size_t>(y) * 800 + x;
        for (int yy = std::max(0, y - REACH); yy <= std::min(599, y + REACH); ++yy) {
          const size_t from = static_cast<size_t>(yy) * 800 + x;
          out.low[at] = extreme(out.low[at], rows.low[from], false);
          out.high[at] = extreme(out.high[at], rows.high[from], true);
        }
      }
    }
    return out;
  }

  // Pixels of the 800 x 600 area on the display whose colour smoothing the 800 x 600 frame cannot
  // give there: a seam between two tiles is darker than both. Not the area's outermost two
  // units, which the frame does not surround. `first` says where the first one is.
  static int Unscaled(const platform::Pixmap& shot, const Smoothable& frame, std::string& first) {
    // Rounding in smoothing and in the darkened tile's tint.
    constexpr int TOLERANCE = 3;
    double originX = 0, originY = 0;
    platform::GetOrigin(originX, originY);
    const double kx = shot.Width() / platform::VirtualResolutionWidth();
    const double ky = shot.Height() / platform::VirtualResolutionHeight();
    int wrong = 0;
    for (int py = 0; py < shot.Height(); ++py) {
      const double v = (py + 0.5) / ky - originY;
      if (v < 2 || v >= 598) continue;
      for (int px = 0; px < shot.Width(); ++px) {
        const double u = (px + 0.5) / kx - originX;
        if (u < 2 || u >= 798) continue;
        const size_t at = static_cast<size_t>(v) * 800 + static_cast<size_t>(u);
        const uint32_t seen = (*shot.pixels)[static_cast<size_t>(py) * shot.Width() + px];
        for (const int shift : {16, 8, 0}) {
          const int c = static_cast<int>((seen >> shift) & 0xFF);
          const int lo = static_cast<int>((frame.low[at] >> shift) & 0xFF);
          const int hi = static_cast<int>((frame.high[at] >> shift) & 0xFF);
          if (c >= lo - TOLERANCE && c <= hi + TOLERANCE) continue;
          if (wrong++ == 0) {
            std::ostringstream where;
            where << "display pixel (" << px << ", " << py << ") " << std::hex << seen
                  << std::dec << " shows (" << u << ", " << v << "): channel at bit " << shift
                  << " is " << c << ", the 800 x 600 frame has " << lo << " to " << hi;
            first = where.str();
          }
          break;
        }
      }
    }
    return wrong;
  }

  int clsRed_ = 40, clsGreen_ = 50, clsBlue_ = 60;  // so that ground left out would show
};

TEST_F(GroundLayerTest, ShippedLevelsScrolledLookTheSameAsTileByTileWhereShown1To1) {
  struct Display {
    int width, height;
  };
  const std::vector<Display> displays = {
      {800, 600},  // 1:1
      {960, 600},  // 1:1 with bars of 80 at the sides
      {800, 640},  // 1:1 with bars of 20 above and below
  };
  for (const std::string level : SHIPPED_LEVELS) {
    for (const Display& display : displays) {
      OpenGameDisplay(display.width, display.height);
      ShowLevel(level);
      for (const View& view : VIEWS) {
        Look(view);
        EXPECT_EQ(Differences(), 0) << level << " on " << display.width << " x " << display.height
                                    << " at " << view.ox << ", " << view.oy;
      }
      EXPECT_TRUE(map->groundLayer().serves()) << display.width;
      map->remove();
      CloseGameDisplay();
    }
  }
}

TEST_F(GroundLayerTest, OnEveryDisplayThatScalesTheGroundIsThe800x600FrameScaled) {
  struct Display {
    int width, height;
    bool fullScreen;
  };
  const std::vector<Display> displays = {
      {640, 480, false},    // scaled down
      {1024, 768, false},   // scaled up
      {1280, 800, false},   // with bars at the sides
      {1280, 1024, false},  // with bars above and below
      {1440, 900, false},   {1600, 1200, false},
      {1920, 1080, false},  // bars at a fractional origin
      {800, 600, true},     // full screens shown in whichever mode the driver has
      {1024, 768, true},    {1280, 1024, true},
  };
  clsRed_ = clsGreen_ = clsBlue_ = 0;  // as the game clears
  for (const std::string level : SHIPPED_LEVELS) {
    OpenGameDisplay(800, 600);
    ShowLevel(level);
    std::vector<Smoothable> references;
    for (const View& view : VIEWS) {
      Look(view);
      references.push_back(SmoothableFrom(Frame(true)));
    }
    CloseGameDisplay();
    for (const Display& display : displays) {
      OpenGameDisplay(display.width, display.height, display.fullScreen);
      ShowLevel(level);
      for (size_t i = 0; i < VIEWS.size(); ++i) {
        Look(VIEWS[i]);
        // The frame that moved the view, the one that keeps its pixels, one drawn from them.
        for (int frame = 0; frame < 3; ++frame) {
          std::string first;
          EXPECT_EQ(Unscaled(Frame(true), references[i], first), 0)
              << level << " on " << display.width << " x " << display.height
              << (display.fullScreen ? " full screen" : "") << " at " << VIEWS[i].ox << ", "
              << VIEWS[i].oy << ", frame " << frame << ": " << first;
        }
      }
      EXPECT_GT(map->scaledGround().compositions(), 0) << display.width;
      map->remove();
      CloseGameDisplay();
    }
  }
}

TEST_F(GroundLayerTest, ScrollingMovesThePictureAndChangedTilesRecomposeIt) {
  OpenGameDisplay(800, 600);
  MakeMap(std::vector<std::string>(20, "..oo++##..oo++##..oo"));
  map->offset_x = 0;
  map->offset_y = -300;
  MoveMouse(400, 400);
  ASSERT_EQ(Differences(), 0);
  EXPECT_EQ(map->groundLayer().compositions(), 1);
  EXPECT_TRUE(map->groundLayer().serves());

  // Scrolling in small, fractional steps: always the same pixels, never composed again.
  for (int step = 0; step < 40; ++step) {
    map->offset_x -= 7.3f;
    map->offset_y += 3.6f;
    ASSERT_EQ(Differences(), 0) << step;
  }
  EXPECT_EQ(map->groundLayer().compositions(), 1);

  // A tower changes no tile; a tile that changes is seen at once.
  map->setTower(0, 3, 2);
  EXPECT_EQ(Differences(), 0);
  EXPECT_EQ(map->groundLayer().compositions(), 1);
  map->base(10, 9) = 6;
  EXPECT_EQ(Differences(), 0);
  EXPECT_EQ(map->groundLayer().compositions(), 2);

  // A new map size is a new ground.
  MakeMap(std::vector<std::string>(6, "#o+.#o"));
  EXPECT_EQ(Differences(), 0);
  EXPECT_EQ(map->groundLayer().compositions(), 1);
}

TEST_F(GroundLayerTest, ALargeMapKeepsAWindowThatFollowsTheView) {
  OpenGameDisplay(800, 600);
  std::vector<std::string> rows;
  for (int l = 0; l < 120; ++l) {
    std::string row;
    for (int r = 0; r < 120; ++r) row += "#+o."[(l * 7 + r * 3 + l * r) % 4];
    rows.push_back(row);
  }
  MakeMap(rows);
  MoveMouse(300, 200);
  ASSERT_EQ(Differences(), 0);
  ASSERT_EQ(map->groundLayer().compositions(), 1);
  EXPECT_TRUE(map->groundLayer().serves());
  // Within the margin the window moves; beyond it the window is composed round the new view.
  map->offset_x += 100.5f;
  EXPECT_EQ(Differences(), 0);
  EXPECT_EQ(map->groundLayer().compositions(), 1);
  map->offset_x += 400;
  map->offset_y -= 250.25f;
  EXPECT_EQ(Differences(), 0);
  EXPECT_EQ(map->groundLayer().compositions(), 2);
}

TEST_F(GroundLayerTest, OnAScaledDisplayTheGroundIsComposedWhenItChangesAndKeptWhileItRests) {
  OpenGameDisplay(1024, 768);
  MakeMap(std::vector<std::string>(24, "..oo++##..oo++##..oo++##"));
  map->offset_x = -20.25f;
  map->offset_y = -400.5f;
  MoveMouse(500, 400);
  const TScaledGround& ground = map->scaledGround();
  // The frame that composes the picture draws it; the next keeps the display's pixels of it; the
  // third copies them back: all three the same.
  const platform::Pixmap composed = Frame(true);
  EXPECT_EQ(ground.compositions(), 1);
  EXPECT_EQ(ground.grabs(), 0);
  EXPECT_EQ(Differences(Frame(true), composed), 0);
  EXPECT_EQ(ground.grabs(), 1);
  EXPECT_EQ(Differences(Frame(true), composed), 0);
  EXPECT_EQ(ground.compositions(), 1);
  EXPECT_EQ(ground.grabs(), 1);

  // Objects are drawn over the kept pixels as over the composed picture.
  map->credits = 1000;
  ASSERT_EQ(map->setTower(0, 12, 12), TTileMap::BUILD_OK);
  for (int frame = 0; frame < 3; ++frame) EXPECT_GT(Differences(Frame(true), composed), 0);
  EXPECT_EQ(ground.compositions(), 1);
  map->removeTower(12, 12, false);

  // The mouse within its tile changes nothing; on another tile the darkened tile moves with it.
  MoveMouse(505, 402);
  EXPECT_EQ(Differences(Frame(true), composed), 0);
  EXPECT_EQ(ground.compositions(), 1);
  MoveMouse(200, 300);
  const platform::Pixmap moved = Frame(true);
  EXPECT_GT(Differences(moved, composed), 0);
  EXPECT_EQ(ground.compositions(), 2);
  EXPECT_EQ(Differences(Frame(true), moved), 0);
  EXPECT_EQ(Differences(Frame(true), moved), 0);
  EXPECT_EQ(ground.grabs(), 2);

  // Scrolling composes every frame and keeps nothing until the view rests again.
  for (int step = 0; step < 10; ++step) {
    map->offset_x -= 3.3f;
    Frame(true);
  }
  EXPECT_EQ(ground.compositions(), 12);
  EXPECT_EQ(ground.grabs(), 2);
  Frame(true);
  EXPECT_EQ(ground.grabs(), 3);

  // A changed tile is seen at once.
  const platform::Pixmap before = Frame(true);
  map->base(12, 12) = 5;
  EXPECT_GT(Differences(Frame(true), before), 0);
  EXPECT_EQ(ground.compositions(), 13);

  // So is another clear colour beside the map, at the top-left corner of the area.
  clsRed_ = 200;
  EXPECT_EQ(Frame(true).Read(0, 0), 0xFFC8323Cu);
  EXPECT_EQ(ground.compositions(), 14);
}

TEST_F(GroundLayerTest, AFullScreenShownInAnotherModeKeepsNoDisplayPixels) {
  // The game draws 1:1 in its 800 x 600, but the screen scales all of it to the mode it shows:
  // there the ground is composed and drawn scaled every frame, since no picture drawn can give
  // its display pixels back one for one.
  OpenGameDisplay(800, 600, true);
  if (platform::DisplayPixelWidth() == 800 && platform::DisplayPixelHeight() == 600) {
    GTEST_SKIP() << "the driver showed 800 x 600 itself";
  }
  MakeMap(std::vector<std::string>(20, "..oo++##..oo++##..oo"));
  map->offset_x = -12.5f;
  map->offset_y = -300;
  MoveMouse(400, 300);
  const platform::Pixmap first = Frame(true);
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Differences(Frame(true), first), 0);
  EXPECT_EQ(map->groundLayer().compositions(), 0);
  EXPECT_EQ(map->scaledGround().compositions(), 1);
  EXPECT_EQ(map->scaledGround().grabs(), 0);
}

}  // namespace
}  // namespace velmora
