// Thin copies: pictures and text under a pixel on one side and thousands of pixels on the other,
// turned or mirrored, each drawn once and shown on an 800 x 600 display of SDL's software renderer
// in a child process of its own. Prints each one's time and the growth of its resident memory,
// or how it ended where it was killed past the caps.
// Usage: platform_measure_thin_copies [memory cap in MB, default 3000] [time cap in s, default 30]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "watched_child.h"

using namespace platform;

namespace {

struct Thin {
  const char* name;
  double sx, sy, rotation;
  bool text = false;
};

const Thin kThin[] = {
    {"32 x 32 at (1e-6, 2000) turned 30", 1e-6, 2000, 30},
    {"32 x 32 at (1e-6, 2000) turned 45", 1e-6, 2000, 45},
    {"32 x 32 at (1e-6, 2000) turned 60", 1e-6, 2000, 60},
    {"32 x 32 at (2000, 1e-6) turned 30", 2000, 1e-6, 30},
    {"32 x 32 at (0.031, 2000) turned 30", 0.031, 2000, 30},
    {"32 x 32 at (0.01, 1000) turned 45", 0.01, 1000, 45},
    {"32 x 32 at (1e-6, 1e7) turned 90", 1e-6, 1e7, 90},
    {"32 x 32 at (1e7, -1e-6), mirrored", 1e7, -1e-6, 0},
    {"text at (1e-3, 1e7) turned 90", 1e-3, 1e7, 90, true},
};

}  // namespace

int main(int argc, char** argv) {
  const int64_t memoryCapKb = (argc > 1 ? std::atoll(argv[1]) : 3000) * 1024;
  const int timeCapS = argc > 2 ? std::atoi(argv[2]) : 30;
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  // Opened here, so a child's memory grows by its draw alone.
  OpenDisplay(800, 600, 0);
  const Image image = CreateImage(32, 32);
  MidHandleImage(image);
  for (const Thin& c : kThin) {
    const auto start = std::chrono::steady_clock::now();
    const rtest::Watched watched = rtest::RunWatched(
        [&c, &image] {
          Cls();
          SetScale(c.sx, c.sy);
          SetRotation(c.rotation);
          if (c.text) {
            DrawText("Thin", 400, 300);
          } else {
            DrawImage(image, 400, 300);
          }
          Flip(false);
          return true;
        },
        memoryCapKb, std::chrono::seconds(timeCapS));
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (watched.finished) {
      std::printf("%-40s %8.1f ms  %8.1f MB\n", c.name, ms, watched.grownKb / 1024.0);
    } else {
      std::printf("%-40s %8.1f ms  %s\n", c.name, ms, watched.failure.c_str());
    }
    std::fflush(stdout);
  }
  CloseDisplay();
  return 0;
}
