// The credits screen.
#include "screens/view_credits.h"

#include <algorithm>
#include <cmath>

#include "framework/color_helpers.h"
#include "framework/program_manager.h"
#include "framework/program_settings.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/math.h"

namespace velmora {

namespace {

constexpr double W = TProgramSettings::GFX_WIDTH;
constexpr double H = TProgramSettings::GFX_HEIGHT;

// How near a line is to the middle of the screen: 1 there, 0 at the top and bottom edges.
double nearMiddle(double y) { return 1 - std::abs(H / 2 - y) / (H / 2); }

int channel(double v) { return std::clamp(platform::ToInt(v * 255), 0, 255); }

}  // namespace

void ViewCredits::onCreate() {
  credits = {
      " #################",
      "Velmora",
      " #################",
      "Version 1.1.0",
      "",
      "A maze defence game",
      "",
      "Design, code and pictures",
      "",
      "made by a small team",
      "on a platform of its own",
      "for everyone who likes a good maze",
      "",
      "",
      "",
      "Thank you for playing",
      "",
      "Escape or a left click ends the game",
      "",
      "",
  };
  creditsOffsetY = 0;
}

void ViewCredits::onProcess(double dt) {
  // The hits that led here were flushed by the screen switch.
  if (platform::KeyHit(platform::KEY_ESCAPE) > 0 || platform::MouseHit(platform::MOUSE_LEFT) > 0) {
    TProgramManager::getInstance()->shutdown();
  }
  creditsOffsetY += dt * SCROLL_PER_MS;
}

double ViewCredits::lineY(double offsetY, int i) {
  return H - platform::FMod(offsetY - i * LINE_HEIGHT, H + LINE_HEIGHT);
}

void ViewCredits::lineColor(double y, int& r, int& g, int& b) {
  const double up = (H - y) / H;  // 0 at the bottom edge, 1 at the top
  r = channel(1 - up);
  g = channel(up);
  b = channel(nearMiddle(y));
}

double ViewCredits::veilAlpha(double y) {
  // Below or above the screen the formula passes 1; the opacity stops there.
  return std::min(1 - std::min(2 * nearMiddle(y), 1.0), 1.0);
}

void ViewCredits::onDraw() {
  setIntColor(0xFFFFFFFF);
  platform::DrawRect(0, 0, W, H);
  setIntColor(0xFF000000);
  for (size_t i = 0; i < credits.size(); ++i) {
    const std::string& line = credits[i];
    const double y = lineY(creditsOffsetY, static_cast<int>(i));
    const double x = (W - platform::TextWidth(line)) * 0.5;
    int r = 0, g = 0, b = 0;
    lineColor(y, r, g, b);
    platform::SetColor(r, g, b);
    for (int k = 1; k <= 4; ++k) {  // a trail fading down and to the right
      platform::SetAlpha(1.0 / k);
      platform::DrawText(line, x + k, y + k);
    }
    platform::SetColor(0, 0, 0);
    platform::SetAlpha(0.25);
    static constexpr int kOutline[8][2] = {{-1, -1}, {1, 1}, {-1, 1}, {1, -1},
                                           {0, 1},   {-1, 0}, {0, -1}, {1, 0}};
    for (const auto& d : kOutline) platform::DrawText(line, x + d[0], y + d[1]);
    platform::SetAlpha(1);
    platform::SetColor(255, 255, 255);
    platform::DrawText(line, x, y);
    platform::SetAlpha(veilAlpha(y));
    platform::DrawRect(0, y, W, LINE_HEIGHT);
  }
  platform::SetScale(1, 1);
  platform::SetAlpha(1);
  platform::SetColor(255, 255, 255);
}

}  // namespace velmora
