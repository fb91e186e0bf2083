// Colour and drawing helpers shared by the whole game.
// A packed colour is one 32-bit ARGB value: bits 24-31 opacity, 16-23 red, 8-15 green, 0-7 blue,
// e.g. 0xFFFF2200 (opaque orange-red).
#pragma once
#include <cstdint>

#include "platform/image.h"

namespace velmora {

// 0 for equal colours, 1 for black against white; the opacity plays no part. Every hit in the
// game is scaled by it.
double calcColorDistance(uint32_t a, uint32_t b);

// Trapezoid pulse of period 6: rises 0..1 over [0, 1], stays 1 to 3, falls to 0 at 4, 0 to 6.
double TripleOnOf(double x);

// Fully saturated opaque colour on a hue wheel of period 6: green, yellow, red, magenta, blue, cyan.
uint32_t getSaturatedColor(double hue);

// Make the packed colour the drawing colour and opacity.
void setIntColor(uint32_t color);

// Repeat frame 0 of image along the segment, one piece every image height, turned so that its top
// points from the start to the end; nothing at distance 0 and no shortened last piece. Leaves the
// rotation at 0.
void DrawImageLine(const platform::Image& image, double x1, double y1, double x2, double y2);

// Frame 0 of image, as the drawing state stands, at (x, y) + d (ux, uy) for d = h, 2h, ... below
// n, where h is the image's height (nothing when it has none); copies that cannot reach the
// viewport are left out.
void DrawImageSteps(const platform::Image& image, double x, double y, double ux, double uy,
                    int n);

double distance(double x1, double y1, double x2, double y2);

}  // namespace velmora
