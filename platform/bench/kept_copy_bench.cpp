// What the store of kept copies costs where it cannot help: many small pictures, each turned to
// an angle it is seldom or never drawn at again, on SDL's software renderer at 1024 x 768. Each
// frame is drawn with kept copies on and then off (alternating which goes first), finished by
// reading one pixel back; the table at the end gives the median frame of each and their ratio.
// A store that does not fit should cost no more than no store: a ratio near 1.
// Scenes:
// - 2,000 pictures of 3 x 3, all at one of 64 angles a frame, the angles over and over;
// - 1,000 of 6 x 6 and 1,000 of 16 x 16 at a new angle every frame, each drawn twice (a sprite
//   and its shadow), so that each copy is asked for twice and made; the 16 x 16 ones also three
//   times, so that each copy is drawn once more after it is made;
// - 4,000 of 3 x 3 likewise.
// The store is filled by the frames before the ones timed. Then, for pictures of 2 x 2 to 16 x 16
// whose copies all fit and are drawn again and again, what a kept copy saves by its size.
//
// Run: platform_copy_bench (without DISPLAY it uses SDL's dummy video driver).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "counter_collector.h"
#include "internal.h"
#include "platform/platform.h"
#include "render_internal.h"

using namespace platform;

namespace {

constexpr int kWidth = 1024, kHeight = 768;

// `count` pictures of size x size, each of its own colours, their handles at their middles.
std::vector<Image> SmallPictures(int count, int size) {
  std::vector<Image> pictures;
  for (int i = 0; i < count; ++i) {
    Pixmap p = CreatePixmap(size, size);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        p.Write(x, y, 0xFF000000u | uint32_t(i * 37 + x * 50) % 256 << 16 |
                          uint32_t(i * 11 + y * 70) % 256 << 8 | uint32_t(i * 5) % 256);
      }
    }
    pictures.push_back(LoadImage(p, 0));
    MidHandleImage(pictures.back());
  }
  return pictures;
}

struct Scene {
  const char* name;
  int count, size;
  int times;       // each drawn so many times a frame at its angle
  int angles;      // angles taken in turn; 0: a new one every frame
  int warmFrames;  // drawn before the ones timed
};

const Scene kScenes[] = {
    {"2000 of 3x3 at 64 angles", 2000, 3, 1, 64, 192},
    {"1000 of 6x6 new angle, twice", 1000, 6, 2, 0, 60},
    {"1000 of 16x16 new angle, twice", 1000, 16, 2, 0, 60},
    {"1000 of 16x16 new angle, 3 times", 1000, 16, 3, 0, 60},
    {"4000 of 3x3 new angle, twice", 4000, 3, 2, 0, 40},
    // Where every copy fits and is drawn again and again: what a kept copy saves by its size.
    {"200 of 2x2 at 16 angles", 200, 2, 1, 16, 48},
    {"200 of 3x3 at 16 angles", 200, 3, 1, 16, 48},
    {"200 of 4x4 at 16 angles", 200, 4, 1, 16, 48},
    {"200 of 6x6 at 16 angles", 200, 6, 1, 16, 48},
    {"200 of 8x8 at 16 angles", 200, 8, 1, 16, 48},
    {"200 of 12x12 at 16 angles", 200, 12, 1, 16, 48},
    {"200 of 16x16 at 16 angles", 200, 16, 1, 16, 48},
};

void DrawFrame(const Scene& scene, const std::vector<Image>& pictures, int frame) {
  SetBlend(ALPHABLEND);
  const double angle =
      scene.angles > 0 ? (frame % scene.angles) * 360.0 / scene.angles + 1 : frame * 0.7 + 1;
  for (size_t i = 0; i < pictures.size(); ++i) {
    SetRotation(angle + (scene.angles > 0 ? 0 : static_cast<double>(i % 7) * 0.013));
    const float x = float((i * 97) % (kWidth - 20) + 10), y = float((i * 61) % (kHeight - 20) + 10);
    for (int k = 0; k < scene.times; ++k) DrawImage(pictures[i], x + 5.0f * k, y + 5.0f * k);
  }
  SetRotation(0);
}

void Finish() {
  uint32_t px;
  SDL_Rect r{0, 0, 1, 1};
  SDL_RenderReadPixels(internal::Renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &px, 4);
}

double Ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Frames with kept copies on and off alternate; each side draws the same frame numbers, so the
// store sees every angle as often as the scene asks for it.
void Compare(benchmark::State& state, const Scene& scene) {
  const std::vector<Image> pictures = SmallPictures(scene.count, scene.size);
  int frame = 0;
  render::UseTransformedCopies(true);
  for (; frame < scene.warmFrames; ++frame) {
    DrawFrame(scene, pictures, frame);
    Finish();
  }
  std::vector<double> on, off;
  bool onFirst = true;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      const bool copies = (k == 0) == onFirst;
      render::UseTransformedCopies(copies);
      const auto t0 = std::chrono::steady_clock::now();
      DrawFrame(scene, pictures, frame);
      Finish();
      (copies ? on : off).push_back(Ms(std::chrono::steady_clock::now() - t0));
    }
    ++frame;
    onFirst = !onFirst;
  }
  render::UseTransformedCopies(true);
  std::sort(on.begin(), on.end());
  std::sort(off.begin(), off.end());
  state.counters["on_med_ms"] = on[on.size() / 2];
  state.counters["off_med_ms"] = off[off.size() / 2];
  state.counters["copies"] = static_cast<double>(render::TransformedCopies());
  state.counters["counted_MB"] = static_cast<double>(render::TransformedBytes()) / (1 << 20);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  for (const Scene& scene : kScenes) {
    benchmark::RegisterBenchmark(scene.name,
                                 [&scene](benchmark::State& st) {
                                   OpenDisplay(kWidth, kHeight);
                                   Compare(st, scene);
                                   CloseDisplay();
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(scene.count <= 200 ? 400 : 20);
  }
  bench::CounterCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  std::printf("\n%-34s %10s %10s %7s %9s %10s\n", "scene (software, 1024 x 768)", "on med ms",
              "off med ms", "ratio", "copies", "counted MB");
  for (const Scene& scene : kScenes) {
    auto it = collector.counters.find(scene.name);
    if (it == collector.counters.end()) continue;
    benchmark::UserCounters& k = it->second;
    std::printf("%-34s %10.3f %10.3f %7.2f %9.0f %10.1f\n", scene.name, double(k["on_med_ms"]),
                double(k["off_med_ms"]), k["on_med_ms"] / k["off_med_ms"], double(k["copies"]),
                double(k["counted_MB"]));
  }
  return 0;
}
