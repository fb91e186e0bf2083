// The last screen: credit lines scrolling endlessly upward over white, each coloured by its
// height on the screen and veiled near the top and bottom edges, until Escape or a left click
// ends the program.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/view.h"

namespace velmora {

class ViewCredits : public TView {
 public:
  static constexpr double SCROLL_PER_MS = 0.05;  // 50 pixels a second
  static constexpr int LINE_HEIGHT = 16;         // every line of the built-in font

  std::vector<std::string> credits;  // top line first
  double creditsOffsetY = 0;         // how far the text has scrolled, in pixels

  void onCreate() override;
  void onProcess(double dt) override;
  void onDraw() override;

  // Where line i stands after scrolling by offsetY: rising from 600 to -16, then starting again
  // at the bottom, so the list repeats every 616 pixels.
  static double lineY(double offsetY, int i);
  // The trail's colour at height y: red at the bottom, green at the top, blue in the middle.
  static void lineColor(double y, int& r, int& g, int& b);
  // Opacity of the white veil over a line at height y: 1 at the edges, 0 from 150 to 450.
  static double veilAlpha(double y);
};

}  // namespace velmora
