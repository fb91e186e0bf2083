// Beams leave out the copies that run off the screen: the back buffer must stay what drawing
// every copy gives, for lines and chains that cross each edge of the 800 x 600 area, on displays
// shown 1:1, scaled and with bars, at the scales the beams are drawn with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/color_helpers.h"
#include "game_display.h"
#include "platform/pixmap.h"
#include "towers/beam_effects.h"
#include "towers/carrier_tower.h"
#include "towers/effect_towers.h"
#include "towers/focus_tower.h"
#include "world_fixture.h"

namespace velmora {
namespace {

using testworld::WorldTest;

// Every copy, as the beams drew before they looked at the screen.
void EveryCopyOfImageLine(const platform::Image& image, double x1, double y1, double x2,
                          double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double length = std::sqrt(dx * dx + dy * dy);
  const double ux = dx / length, uy = dy / length;
  platform::SetRotation(platform::ATan2(ux, -uy));
  const int n = platform::ToInt(length);
  for (int d = image.Height(); d < n; d += image.Height()) {
    platform::DrawImage(image, x1 + d * ux, y1 + d * uy, 0);
  }
  platform::SetRotation(0);
}

void EveryCopyOfChain(const platform::Image& image, double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double twiceLength = 2 * std::sqrt(dx * dx + dy * dy);
  platform::SetRotation(twiceLength);
  const int n = platform::ToInt(twiceLength);
  for (int i = image.Height(); i < n; i += image.Height()) {
    platform::DrawImage(image, x1 + i * dx / twiceLength, y1 + i * dy / twiceLength, 0);
  }
  platform::SetRotation(0);
}

class BeamReachTest : public WorldTest {
 protected:
  void OpenGameDisplay(int width, int height) {
    velmora::OpenGameDisplay(width, height);
    platform::SetBlend(platform::LIGHTBLEND);
    platform::SetAlpha(0.8);
    width_ = width;
    height_ = height;
  }

  template <class Draw>
  platform::Pixmap Drawn(Draw draw) {
    platform::SetClsColor(20, 10, 30);
    platform::Cls();
    draw();
    return platform::GrabPixmap(0, 0, width_, height_);
  }

  int width_ = 0, height_ = 0;
};

TEST_F(BeamReachTest, CopiesOffTheScreenAreLeftOutWithoutAChangeOnIt) {
  MakeMap(std::vector<std::string>(4, "...."));  // loads the beam pictures
  struct Segment {
    double x1, y1, x2, y2;
  };
  // From inside the area across each edge, along an edge just outside, and wholly outside.
  const std::vector<Segment> segments = {
      {400, 300, -150.5, 250.25}, {400, 300, 950.75, 330}, {390.5, 280, 420, -170.5},
      {410, 320.5, 380, 777},     {-40, -3.5, 840, -2},    {-300, -300, -20, 900},
      {-12, 560, 60, 640},
  };
  const std::vector<std::pair<std::string, const platform::Image*>> lines = {
      {"focus laser", &TFocusTower::laserimage},
      {"fighter laser", &TCarrierTower::fighterlaser},
  };
  const std::vector<std::pair<std::string, const platform::Image*>> chains = {
      {"magnetic chain", &TMagneticTower::laserimage},
  };
  for (const auto& [width, height] : std::vector<std::pair<int, int>>{
           {800, 600}, {1024, 768}, {1280, 800}}) {
    OpenGameDisplay(width, height);
    // Lines are drawn at 1 and, as a coloured rim, at 1.1; chains only at 1.
    for (const double scale : {1.0, 1.1}) {
      platform::SetScale(scale, scale);
      // All segments in one frame: a copy wrongly left out shows wherever it falls.
      for (const auto& [name, image] : lines) {
        const platform::Pixmap culled = Drawn([&] {
          for (const Segment& s : segments) DrawImageLine(*image, s.x1, s.y1, s.x2, s.y2);
        });
        const platform::Pixmap every = Drawn([&] {
          for (const Segment& s : segments) EveryCopyOfImageLine(*image, s.x1, s.y1, s.x2, s.y2);
        });
        EXPECT_TRUE(*culled.pixels == *every.pixels)
            << name << " on " << width << " x " << height << " scale " << scale;
      }
      if (scale != 1) continue;
      for (const auto& [name, image] : chains) {
        TPoisonEffect chain;
        const platform::Pixmap culled = Drawn([&] {
          for (const Segment& s : segments) {
            chain.drawSpecialImageLine(*image, s.x1, s.y1, s.x2, s.y2);
          }
        });
        const platform::Pixmap every = Drawn([&] {
          for (const Segment& s : segments) EveryCopyOfChain(*image, s.x1, s.y1, s.x2, s.y2);
        });
        EXPECT_TRUE(*culled.pixels == *every.pixels) << name << " on " << width << " x " << height;
      }
    }
    platform::SetScale(1, 1);
    platform::CloseDisplay();
  }
}

}  // namespace
}  // namespace velmora
