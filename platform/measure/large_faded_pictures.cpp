// Measures a scene whose kept copies cannot all fit their budget: 24 pictures of 1880 x 1040 on
// a 1920 x 1080 display, each drawn scaled (1.02 to 1.04) and faded (0.4 to 0.8) twice a frame,
// on SDL's software renderer. Prints the milliseconds per frame, the peak memory above what the
// loaded pictures take, the memory left after every picture is freed, and the copies made.
//
// Run: platform_measure_large_faded_pictures [on|off] [frames]  ("off" switches the kept copies
// off, for comparing against SDL's own drawing). Without DISPLAY it uses SDL's dummy video driver.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "internal.h"
#include "platform/platform.h"
#include "render_internal.h"

using namespace platform;

namespace {

constexpr int kPictures = 24, kPictureW = 1880, kPictureH = 1040;
constexpr int kDisplayW = 1920, kDisplayH = 1080;

// A /proc/self/status figure in megabytes ("VmRSS", "VmHWM").
double StatusMb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(field);
  while (std::getline(status, line)) {
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') {
      return std::atof(line.c_str() + n + 1) / 1024.0;
    }
  }
  return 0;
}

// Starts the peak (VmHWM) afresh at the present RSS.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

Image Picture(int i) {
  Pixmap p = CreatePixmap(kPictureW, kPictureH);
  for (int y = 0; y < kPictureH; ++y) {
    for (int x = 0; x < kPictureW; ++x) {
      p.Write(x, y, 0xFF000000u | uint32_t((x + i * 40) & 255) << 16 |
                        uint32_t((y * 3 + i * 17) & 255) << 8 | uint32_t((x ^ y) & 255));
    }
  }
  return LoadImage(p, FILTEREDIMAGE);
}

}  // namespace

int main(int argc, char** argv) {
  const bool copies = argc < 2 || std::strcmp(argv[1], "off") != 0;
  const int frames = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 20;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) setenv("SDL_VIDEODRIVER", "dummy", 0);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  OpenDisplay(kDisplayW, kDisplayH);
  render::UseTransformedCopies(copies);
  const double opened = StatusMb("VmRSS");
  std::vector<Image> pictures;
  for (int i = 0; i < kPictures; ++i) pictures.push_back(Picture(i));
  SetBlend(ALPHABLEND);
  // Each picture's textures made once, as a game's first frame makes them.
  for (const Image& image : pictures) DrawImage(image, 0, 0, 0);
  const double loaded = StatusMb("VmRSS");
  ResetPeak();
  std::vector<double> ms;
  const uint64_t madeBefore = render::TransformedCopiesMade();
  for (int frame = 0; frame < frames; ++frame) {
    const auto t0 = std::chrono::steady_clock::now();
    Cls();
    for (int i = 0; i < kPictures; ++i) {
      SetScale(1.02 + 0.02 * (i % 5) / 4, 1.02 + 0.02 * (i % 5) / 4);
      SetAlpha(0.4 + 0.4 * (i % 7) / 6);
      for (int twice = 0; twice < 2; ++twice) DrawImage(pictures[i], -10 + twice * 5, -8, 0);
    }
    uint32_t px;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(internal::Renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count());
  }
  const double peak = StatusMb("VmHWM");
  const uint64_t made = render::TransformedCopiesMade() - madeBefore;
  pictures.clear();
  const double freed = StatusMb("VmRSS");
  const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / frames;
  std::sort(ms.begin(), ms.end());
  std::printf("copies %s, %d frames: %.1f ms a frame (median; mean %.1f, fastest %.1f, slowest "
              "%.1f), %llu copies made\n",
              copies ? "on" : "off", frames, ms[ms.size() / 2], mean, ms.front(), ms.back(),
              static_cast<unsigned long long>(made));
  std::printf("RSS: display open %.1f MB, pictures loaded %.1f MB, peak %.1f MB (%.1f above "
              "loaded; budget %.1f MB), after freeing every picture %.1f MB\n",
              opened, loaded, peak, peak - loaded, render::TransformedBytesBudget() / 1048576.0,
              freed);
  CloseDisplay();
  return 0;
}
