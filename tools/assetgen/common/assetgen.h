// Shared helpers of the asset generators: pictures drawn with Cairo or pixel by pixel, written
// as plain PNG files (8-bit RGB/RGBA, no gamma or colour-profile chunks, exact pixel values),
// the paths and lettering several generators draw with, music encoded as Ogg Vorbis, and small
// file helpers.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// Straight (not premultiplied) pixels, row-major, 0xAARRGGBB.
struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;
  Bitmap() = default;
  Bitmap(int w, int h, uint32_t fill = 0) : width(w), height(h), argb(size_t(w) * h, fill) {}
  uint32_t& at(int x, int y) { return argb[size_t(y) * width + x]; }
  uint32_t at(int x, int y) const { return argb[size_t(y) * width + x]; }
  // Copy `src` with its top-left at (x, y), replacing pixels (no blending).
  void Blit(const Bitmap& src, int x, int y);
};

// A Cairo image surface to draw on with anti-aliasing; ToBitmap un-premultiplies.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  cairo_t* cr() const { return cr_; }
  int width() const { return width_; }
  int height() const { return height_; }
  Bitmap ToBitmap() const;

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Adds a rectangle with corners rounded by radius r to the current path, as a new sub-path.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// The face of all lettering, read from a TrueType file with FreeType rather than looked up
// through the system's font configuration, so that every machine draws the same letters. One
// exists at a time; while it does, the lettering helpers below use it.
class Lettering {
 public:
  explicit Lettering(const std::string& ttfPath);
  ~Lettering();
  Lettering(const Lettering&) = delete;
  Lettering& operator=(const Lettering&) = delete;
};

// Selects the lettering face at size pixels; ends the generator when no Lettering exists.
void UseLettering(cairo_t* cr, double size);

// Selects the face at size pixels and moves the current point to where text must start for its
// ink to be centred on (x, y).
void MoveToCentredText(cairo_t* cr, const std::string& text, double x, double y, double size);

// Write `bitmap` as a PNG (RGBA, or RGB when withAlpha is false). Creates missing folders.
// Ends the generator with a message naming the file on failure.
void WritePng(const std::string& path, const Bitmap& bitmap, bool withAlpha = true);

// Encode interleaved stereo float samples (-1..1) at `rate` Hz as Ogg Vorbis (quality 0..1).
// Ends the generator with a message naming the file on failure.
void WriteOgg(const std::string& path, const std::vector<float>& stereo, int rate,
              float quality = 0.4f);

// Write bytes / text exactly as given. Creates missing folders.
void WriteFile(const std::string& path, const std::string& bytes);
// Read a whole source file; ends the generator with a message naming it when missing.
std::string ReadFile(const std::string& path);
// Copy a file byte for byte. Creates missing folders.
void CopyFile(const std::string& from, const std::string& to);
// Create a folder and its parents.
void MakeDirs(const std::string& path);

// Print "assetgen: message" to stderr and exit with status 1.
[[noreturn]] void Fail(const std::string& message);
// Fail with "<file>: <reason>", the form of a message about a fault in a source file.
[[noreturn]] void FailFile(const std::string& file, const std::string& reason);

}  // namespace assetgen
