// Pixmaps: CPU-side pixel arrays read and written as 32-bit 0xAARRGGBB values.
// Loading keeps exact pixel values: no masking, no gamma correction; alpha 255 without an alpha channel.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Pixmap {
 public:
  Pixmap() = default;
  explicit operator bool() const { return pixels != nullptr; }
  int Width() const { return width; }
  int Height() const { return height; }
  // Pixel as 0xAARRGGBB; Fatal outside the pixmap or on a null pixmap.
  uint32_t Read(int x, int y) const;
  void Write(int x, int y, uint32_t argb);
  const std::string& Path() const { return path; }
  const std::string& Error() const { return error; }

  int width = 0, height = 0;
  std::shared_ptr<std::vector<uint32_t>> pixels;  // row-major ARGB, shared by copies
  std::string path, error;
};

// Load a PNG; tests false (with Error()) when the file is missing or not a valid PNG.
Pixmap LoadPixmap(const std::string& path);

// A new pixmap of width x height filled with 0 (transparent black).
Pixmap CreatePixmap(int width, int height);

int PixmapWidth(const Pixmap& pixmap);
int PixmapHeight(const Pixmap& pixmap);
uint32_t ReadPixel(const Pixmap& pixmap, int x, int y);
void WritePixel(Pixmap& pixmap, int x, int y, uint32_t argb);

// Copy a rectangle of the back buffer (display pixels, before Flip) into a new pixmap; what lies
// off the display stays 0. A null pixmap (with Error()) without a display, for a bad size, and for
// one wider than INT_MAX / 4 pixels, whose rows SDL cannot step.
Pixmap GrabPixmap(int x, int y, int width, int height);

}  // namespace platform
