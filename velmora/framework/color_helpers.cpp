// Colour distance, saturated hues, packed-colour drawing and the image line.
#include "framework/color_helpers.h"

#include <cmath>
#include <cstdint>

#include "framework/draw_reach.h"
#include "platform/draw.h"
#include "platform/math.h"

namespace velmora {

namespace {

int channel(uint32_t color, int shift) { return static_cast<int>((color >> shift) & 0xFFu); }

}  // namespace

// Each channel difference is squared and the sum is divided by 195075 = 3 * 255 * 255, so black
// against white gives sqrt(3 * 65025 / 195075) = 1, and pure red against black gives sqrt(1/3) ≈
// 0.577.
double calcColorDistance(uint32_t a, uint32_t b) {
  const int dr = channel(a, 16) - channel(b, 16);
  const int dg = channel(a, 8) - channel(b, 8);
  const int db = channel(a, 0) - channel(b, 0);
  return std::sqrt(static_cast<double>(dr * dr + dg * dg + db * db) / 195075.0);
}

// The input is reduced to period 6 first, so 9.5 behaves as 3.5: it lands on the falling edge and
// gives 4 - 3.5 = 0.5.
double TripleOnOf(double x) {
  const double m = std::fmod(x, 6.0);
  if (m > 4) return 0;
  if (m > 3) return 4 - m;
  if (m > 1) return 1;
  return m;
}

// The three channels read the same pulse two apart. At hue 0, red = T(0) = 0, green = T(2) = 1 and
// blue = T(4) = 0, giving 0xFF00FF00. At hue 2 only red is 1.
uint32_t getSaturatedColor(double hue) {
  const auto level = [](double v) { return static_cast<uint32_t>(platform::ToInt(v * 255)); };
  const uint32_t red = level(TripleOnOf(hue));
  const uint32_t green = level(TripleOnOf(hue + 2));
  const uint32_t blue = level(TripleOnOf(hue + 4));
  return 0xFF000000u + red * 65536u + green * 256u + blue;
}

// The top byte becomes the opacity, so a colour such as 0x00FF0000 sets opacity 0 and draws
// nothing.
void setIntColor(uint32_t color) {
  platform::SetAlpha(static_cast<float>(channel(color, 24)) / 255.0f);
  platform::SetColor(channel(color, 16), channel(color, 8), channel(color, 0));
}

void DrawImageLine(const platform::Image& image, double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double length = std::sqrt(dx * dx + dy * dy);
  const double ux = dx / length, uy = dy / length;
  // The angle is measured so that the picture's top, not its right side, faces along (ux, uy).
  platform::SetRotation(platform::ATan2(ux, -uy));
  const int n = platform::ToInt(length);
  if (image) {
    DrawImageSteps(image, x1, y1, ux, uy, n);
  } else if (n > 0) {
    // A picture that failed to load is still drawn once, so the platform's own report names it.
    platform::DrawImage(image, x1, y1, 0);  // a picture that failed to load: the platform names it
  }
  platform::SetRotation(0);
}

void DrawImageSteps(const platform::Image& image, double x, double y, double ux, double uy,
                    int n) {
  const int step = platform::ImageHeight(image);
  if (step <= 0) return;
  const TDrawReach reach(image);
  // The distance is 64-bit so that adding the step near the int limit cannot wrap. It starts at
  // one step, so nothing is drawn at the segment's start.
  for (int64_t d = step; d < n; d += step) {
    const double px = x + d * ux, py = y + d * uy;
    if (reach.reaches(px, py)) platform::DrawImage(image, px, py, 0);
  }
}

double distance(double x1, double y1, double x2, double y2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

}  // namespace velmora
