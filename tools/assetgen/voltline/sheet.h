// Sprite sheets: frames drawn one by one on their own canvas and laid out row by row, the
// order in which the game cuts them.
#pragma once
#include <cairo.h>

#include <functional>
#include <random>
#include <string>

#include "assetgen.h"
#include "iso_model.h"

namespace voltgen {

using FramePainter = std::function<void(cairo_t* cr, int frame)>;

assetgen::Bitmap DrawSheet(int frames, int columns, int frameWidth, int frameHeight,
                           const FramePainter& paint);

// A generated picture as a Cairo surface, to paint it into another picture.
class BitmapSurface {
 public:
  explicit BitmapSurface(const assetgen::Bitmap& bitmap);
  ~BitmapSurface();
  BitmapSurface(const BitmapSurface&) = delete;
  BitmapSurface& operator=(const BitmapSurface&) = delete;
  cairo_surface_t* get() const { return surface_; }
  // Paints frame `frame` (of `size` x `size` cells, row by row) with its top-left at (x, y).
  void PaintFrame(cairo_t* cr, int frame, int size, double x, double y) const;

 private:
  cairo_surface_t* surface_;
  int columns_;
};

// Convenience for the pictures' own drawing.
void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
using assetgen::RoundedRect;

// Centred text at `size` pixels, in the face of the one assetgen::Lettering.
void CentredText(cairo_t* cr, const char* text, double x, double y, double size);

// Deterministic random numbers for the pictures: the same build gives the same files.
class Dice {
 public:
  explicit Dice(unsigned seed) : engine_(seed) {}
  double Real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(engine_); }
  int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }

 private:
  std::mt19937 engine_;
};

}  // namespace voltgen
