// Helpers for the rendering tests: a headless display fixture, back-buffer reads and test
// pictures of every colour type in a temporary folder.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "png_test_file.h"

namespace rtest {

// A folder for the test's files, removed when the test program ends (not by the children that
// death tests fork, which end through exit too).
inline std::string TempDir() {
  struct Holder {
    std::string path;
    pid_t owner = getpid();
    Holder() {
      char templ[] = "/tmp/platform_render_XXXXXX";
      const char* made = mkdtemp(templ);
      path = made ? made : "/tmp";
    }
    ~Holder() {
      std::error_code ignored;
      if (getpid() == owner && path != "/tmp") std::filesystem::remove_all(path, ignored);
    }
  };
  static Holder holder;
  return holder.path;
}

inline std::string TempPath(const std::string& name) { return TempDir() + "/" + name; }

// WritePngFile (png_test_file.h) as a test step: fails the test when the file cannot be written.
inline void WritePng(const std::string& path, int w, int h, const std::vector<uint32_t>& pixels,
                     int colourType = PNG_COLOR_TYPE_RGB_ALPHA, int depth = 8, double gamma = 0,
                     bool srgb = false, bool interlaced = false) {
  ASSERT_TRUE(WritePngFile(path, w, h, pixels, colourType, depth, gamma, srgb, interlaced))
      << "cannot write " << path;
}

// Opens a headless display for each test.
class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    platform::OpenDisplay(width_, height_, 0);
  }
  void TearDown() override { platform::CloseDisplay(); }

  // Back-buffer pixel (display pixels) as 0xAARRGGBB.
  static uint32_t Pixel(int x, int y) { return platform::GrabPixmap(x, y, 1, 1).Read(0, 0); }

  // Fill the whole display with an opaque colour.
  static void Clear(int r, int g, int b) {
    platform::SetClsColor(r, g, b);
    platform::Cls();
  }

  int width_ = 200, height_ = 150;
};

// A single-frame image of w x h filled with one ARGB colour.
inline platform::Image SolidImage(int w, int h, uint32_t argb, int flags = platform::DEFAULTIMAGEFLAGS) {
  platform::Pixmap p = platform::CreatePixmap(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.Write(x, y, argb);
  return platform::LoadImage(p, flags);
}

inline int Red(uint32_t p) { return (p >> 16) & 255; }
inline int Green(uint32_t p) { return (p >> 8) & 255; }
inline int Blue(uint32_t p) { return p & 255; }

}  // namespace rtest
