// Drawing cost of the platform layer against raw SDL calls doing the same work, per renderer:
// the software renderer always, and the OpenGL renderer when an X display is present (for
// example under Xvfb). Scenes at 1024 x 768: tinted, rotated and scaled 32 x 32 sprites, each
// of its own colour, angle and size; the same sprites in a few colours as a game's enemies are
// (unturned, turned at a few angles, faded, and glowing in light blend); 650 tiles of 64 x 64
// from a tile sheet; 200 lines of text in a 25 px smoothed font and in the built-in font; lines,
// rectangles and ovals, unturned and turned, many across the screen's edges. Each frame is
// finished by reading one pixel back. Layer and raw frames alternate within one benchmark so
// both see the same machine load; the table at the end gives the fastest and the median frame of
// each and their ratios.
//
// Run: platform_bench (without DISPLAY it uses SDL's dummy video driver).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "font_internal.h"
#include "counter_collector.h"
#include "internal.h"
#include "platform/platform.h"
#include "png_test_file.h"

using namespace platform;

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kSprites = 1000, kTiles = 650, kLines = 200, kShapes = 1000;

struct Sprite {
  float x, y, angle, scale;
  uint8_t r, g, b;
};

// A line from (x, y) to (x + w, y + h), or a rectangle or oval of w x h turned by `angle` about
// its centre.
struct Shape {
  float x, y, w, h, angle;
  uint8_t r, g, b;
};

struct Scene {
  Image sprite, tiles;
  std::vector<Shape> shapes;
  SDL_Texture* rawSprite = nullptr;  // the same pictures as plain SDL textures
  SDL_Texture* rawTiles = nullptr;
  std::vector<Sprite> sprites;
  std::vector<std::string> lines;
  Font ttf;
};
Scene g_scene;

std::vector<uint32_t> SpritePixels() {
  std::vector<uint32_t> px(32 * 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const double d = std::hypot(x - 15.5, y - 15.5);
      const uint32_t a = d < 14 ? 255 : d < 16 ? 128 : 0;
      px[y * 32 + x] = (a << 24) | 0xFFFFFF;
    }
  return px;
}

std::vector<uint32_t> TilePixels() {  // 8 x 8 tiles of 64 x 64, diamonds of varying shade
  std::vector<uint32_t> px(512 * 512);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      const int lx = x % 64, ly = y % 64, tile = (y / 64) * 8 + x / 64;
      const bool inside = std::abs(lx - 32) * 16 + std::abs(ly - 48) * 32 <= 512 || ly < 32;
      px[y * 512 + x] = inside ? 0xFF000000u | (tile * 4u << 16) | (uint32_t(lx * 4) << 8) | uint32_t(ly * 4)
                               : 0u;
    }
  return px;
}

Image ImageFrom(const std::vector<uint32_t>& px, int w, int h) {
  Pixmap p = CreatePixmap(w, h);
  *p.pixels = px;
  return LoadImage(p);
}

SDL_Texture* RawTexture(const std::vector<uint32_t>& px, int w, int h) {
  SDL_Texture* t = SDL_CreateTexture(internal::Renderer(), SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STATIC, w, h);
  SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

void Setup() {
  Scene& s = g_scene;
  s.sprite = ImageFrom(SpritePixels(), 32, 32);
  MidHandleImage(s.sprite);
  // The tile sheet goes through a PNG file and is cut into 64 frames, as the games load it.
  const std::string path = "/tmp/platform_bench_tiles.png";
  rtest::WritePngFile(path, 512, 512, TilePixels());
  s.tiles = LoadAnimImage(path, 64, 64, 0, 64);
  std::remove(path.c_str());
  s.rawSprite = RawTexture(SpritePixels(), 32, 32);
  s.rawTiles = RawTexture(TilePixels(), 512, 512);
  uint32_t seed = 1;
  auto rnd = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) & 0xFFFF;
  };
  s.sprites.clear();
  for (int i = 0; i < kSprites; ++i) {
    s.sprites.push_back(Sprite{float(rnd() % kWidth), float(rnd() % kHeight), float(rnd() % 360),
                               0.5f + float(rnd() % 100) / 50.0f, uint8_t(rnd()), uint8_t(rnd()),
                               uint8_t(rnd())});
  }
  // Some reach past the screen's edges, as long beams and large overlays do.
  s.shapes.clear();
  for (int i = 0; i < kShapes; ++i) {
    const float reach = i % 4 ? 100.0f : 700.0f;
    const float x = float(rnd() % (kWidth + 200)) - 100, y = float(rnd() % (kHeight + 200)) - 100;
    s.shapes.push_back(Shape{x, y, (float(rnd() % 2001) / 1000 - 1) * reach,
                             (float(rnd() % 2001) / 1000 - 1) * reach, float(rnd() % 360),
                             uint8_t(rnd()), uint8_t(rnd()), uint8_t(rnd())});
  }
  s.lines.clear();
  for (int i = 0; i < kLines; ++i) {
    s.lines.push_back("Wave " + std::to_string(i) + " - Money 1500 - Lives 15 - Score 98765");
  }
  s.ttf = LoadImageFont(std::string(DEJAVU_DIR) + "/DejaVuSans.ttf", 25);
}

void Finish() {  // make the renderer finish the frame
  uint32_t px;
  SDL_Rect r{0, 0, 1, 1};
  SDL_RenderReadPixels(internal::Renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &px, 4);
}

// ---- sprites
void LayerSprites() {
  SetBlend(ALPHABLEND);
  for (const Sprite& sp : g_scene.sprites) {
    SetColor(sp.r, sp.g, sp.b);
    SetRotation(sp.angle);
    SetScale(sp.scale, sp.scale);
    DrawImage(g_scene.sprite, sp.x, sp.y);
  }
  SetColor(255, 255, 255);
  SetRotation(0);
  SetScale(1, 1);
}

void RawSprites() {
  SDL_Renderer* r = internal::Renderer();
  SDL_Texture* t = g_scene.rawSprite;
  for (const Sprite& sp : g_scene.sprites) {
    SDL_SetTextureColorMod(t, sp.r, sp.g, sp.b);
    const float half = 16 * sp.scale;
    SDL_FRect dst{sp.x - half, sp.y - half, 32 * sp.scale, 32 * sp.scale};
    SDL_FPoint centre{half, half};
    SDL_RenderCopyExF(r, t, nullptr, &dst, sp.angle, &centre, SDL_FLIP_NONE);
  }
}

// ---- the same sprites in one of a few colours each, drawn as a game draws its enemies and their
// glows: the same picture in the same colour again and again, frame after frame.
constexpr uint8_t kFew[5][3] = {
    {255, 80, 80}, {80, 255, 120}, {90, 140, 255}, {255, 220, 60}, {200, 90, 255}};

struct Few {
  int blend;
  double alpha, scale;
  bool turned;  // at one of eight angles
};

void LayerFew(const Few& how) {
  SetBlend(how.blend);
  SetAlpha(how.alpha);
  SetScale(how.scale, how.scale);
  for (size_t i = 0; i < g_scene.sprites.size(); ++i) {
    const Sprite& sp = g_scene.sprites[i];
    const uint8_t* c = kFew[i % 5];
    SetColor(c[0], c[1], c[2]);
    SetRotation(how.turned ? (i % 8) * 45.0 + 10 : 0);
    DrawImage(g_scene.sprite, sp.x, sp.y);
  }
  SetColor(255, 255, 255);
  SetAlpha(1);
  SetRotation(0);
  SetScale(1, 1);
}

void RawFew(const Few& how) {
  SDL_Renderer* r = internal::Renderer();
  SDL_Texture* t = g_scene.rawSprite;
  SDL_SetTextureBlendMode(t, how.blend == LIGHTBLEND ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(t, static_cast<uint8_t>(std::lround(how.alpha * 255)));
  for (size_t i = 0; i < g_scene.sprites.size(); ++i) {
    const Sprite& sp = g_scene.sprites[i];
    const uint8_t* c = kFew[i % 5];
    SDL_SetTextureColorMod(t, c[0], c[1], c[2]);
    const float half = static_cast<float>(16 * how.scale);
    if (!how.turned && how.scale == 1) {
      SDL_Rect dst{static_cast<int>(sp.x) - 16, static_cast<int>(sp.y) - 16, 32, 32};
      SDL_RenderCopy(r, t, nullptr, &dst);
      continue;
    }
    SDL_FRect dst{sp.x - half, sp.y - half, 2 * half, 2 * half};
    SDL_FPoint centre{half, half};
    SDL_RenderCopyExF(r, t, nullptr, &dst, how.turned ? (i % 8) * 45.0 + 10 : 0, &centre,
                      SDL_FLIP_NONE);
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(t, 255);
}

// ---- tiles: 13 columns x 50 rows, odd rows shifted half a tile
void LayerTiles() {
  SetBlend(ALPHABLEND);
  for (int row = 0; row < 50; ++row)
    for (int col = 0; col < 13; ++col) {
      DrawImage(g_scene.tiles, col * 64 + (row & 1) * 32 - 32, row * 16 - 41, (row * 13 + col) % 64);
    }
}

void RawTiles() {
  SDL_Renderer* r = internal::Renderer();
  SDL_Texture* t = g_scene.rawTiles;
  SDL_SetTextureColorMod(t, 255, 255, 255);
  for (int row = 0; row < 50; ++row)
    for (int col = 0; col < 13; ++col) {
      const int frame = (row * 13 + col) % 64;
      SDL_Rect src{(frame % 8) * 64, (frame / 8) * 64, 64, 64};
      SDL_Rect dst{col * 64 + (row & 1) * 32 - 32, row * 16 - 41, 64, 64};
      SDL_RenderCopy(r, t, &src, &dst);
    }
}

// ---- text
void LayerText(bool builtin) {
  SetBlend(ALPHABLEND);
  SetImageFont(builtin ? Font() : g_scene.ttf);
  const int step = static_cast<int>(TextHeight(""));
  int y = 0;
  for (const std::string& line : g_scene.lines) {
    DrawText(line, 10, y);
    y = (y + step) % kHeight;
  }
  SetImageFont(Font());
}

void RawText(bool builtin) {
  SDL_Renderer* r = internal::Renderer();
  FontData& f = builtin ? render::BuiltinFont() : *g_scene.ttf.data;
  SetBlend(ALPHABLEND);
  SDL_Texture* t = f.atlas.Prepare();  // the same atlas texture, driven directly
  int y = 0;
  for (const std::string& line : g_scene.lines) {
    int pen = 10;
    for (unsigned char c : line) {
      const Glyph& g = f.glyphs[c];
      SDL_Rect dst{pen + g.left, y + g.top, g.src.w, g.src.h};
      SDL_RenderCopy(r, t, &g.src, &dst);
      pen += g.advance;
    }
    y = (y + f.lineHeight) % kHeight;
  }
}

// ---- lines, rectangles and ovals, faded, each in its own colour
void LayerShapes(int kind, bool turned) {
  SetBlend(ALPHABLEND);
  SetAlpha(0.6);
  for (const Shape& sh : g_scene.shapes) {
    SetColor(sh.r, sh.g, sh.b);
    if (kind == 0) {
      DrawLine(sh.x, sh.y, sh.x + sh.w, sh.y + sh.h);
      continue;
    }
    const float w = std::fabs(sh.w), h = std::fabs(sh.h);
    SetHandle(w / 2, h / 2);
    SetRotation(turned ? sh.angle : 0);
    kind == 1 ? DrawRect(sh.x, sh.y, w, h) : DrawOval(sh.x, sh.y, w, h);
  }
  SetHandle(0, 0);
  SetRotation(0);
  SetAlpha(1);
  SetColor(255, 255, 255);
}

// SDL's own: its lines, filled rectangles, and ovals as triangle fans of 32 vertices.
void RawShapes(int kind, bool turned) {
  SDL_Renderer* r = internal::Renderer();
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  std::vector<SDL_Vertex> verts;
  std::vector<int> indices;
  for (const Shape& sh : g_scene.shapes) {
    const SDL_Color c{sh.r, sh.g, sh.b, 153};
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    if (kind == 0) {
      SDL_RenderDrawLineF(r, sh.x, sh.y, sh.x + sh.w, sh.y + sh.h);
      continue;
    }
    const float hw = std::fabs(sh.w) / 2, hh = std::fabs(sh.h) / 2;
    if (kind == 1 && !turned) {
      const SDL_FRect rect{sh.x - hw, sh.y - hh, 2 * hw, 2 * hh};
      SDL_RenderFillRectF(r, &rect);
      continue;
    }
    const float a = turned ? sh.angle * 3.14159265f / 180 : 0, ca = std::cos(a), sa = std::sin(a);
    const auto at = [&](float lx, float ly) {
      return SDL_Vertex{SDL_FPoint{sh.x + lx * ca - ly * sa, sh.y + lx * sa + ly * ca}, c,
                        SDL_FPoint{0, 0}};
    };
    verts.clear();
    indices.clear();
    if (kind == 1) {
      verts = {at(-hw, -hh), at(hw, -hh), at(hw, hh), at(-hw, hh)};
      indices = {0, 1, 2, 0, 2, 3};
    } else {
      verts.push_back(at(0, 0));
      for (int i = 0; i < 32; ++i) {
        const float t = i * 2 * 3.14159265f / 32;
        verts.push_back(at(hw * std::cos(t), hh * std::sin(t)));
        indices.insert(indices.end(), {0, i + 1, i == 31 ? 1 : i + 2});
      }
    }
    SDL_RenderGeometry(r, nullptr, verts.data(), static_cast<int>(verts.size()), indices.data(),
                       static_cast<int>(indices.size()));
  }
}

double Ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// One benchmark per scene: every iteration draws the scene through the layer and through raw SDL
// (alternating which goes first), each finished by a pixel read; Google Benchmark times the pair,
// and the counters keep the fastest and the median frame of each side.
void Compare(benchmark::State& state, const std::function<void()>& layer,
             const std::function<void()>& raw) {
  std::vector<double> tl, tr;
  bool layerFirst = true;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      const bool doLayer = (k == 0) == layerFirst;
      const auto t0 = std::chrono::steady_clock::now();
      (doLayer ? layer : raw)();
      Finish();
      (doLayer ? tl : tr).push_back(Ms(std::chrono::steady_clock::now() - t0));
    }
    layerFirst = !layerFirst;
  }
  std::sort(tl.begin(), tl.end());
  std::sort(tr.begin(), tr.end());
  state.counters["layer_min_ms"] = tl.front();
  state.counters["raw_min_ms"] = tr.front();
  state.counters["layer_med_ms"] = tl[tl.size() / 2];
  state.counters["raw_med_ms"] = tr[tr.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::vector<std::string> renderers = {"software"};
  const char* display = std::getenv("DISPLAY");
  if (display && *display) {
    renderers.push_back("opengl");
  } else {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
  }
  struct Row {
    std::string renderer, scene;
    double layerMin, rawMin, layerMed, rawMed;
  };
  std::vector<Row> rows;
  for (const std::string& name : renderers) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, name.c_str());
    OpenDisplay(kWidth, kHeight);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(internal::Renderer(), &info);
    if (name != info.name) {
      std::printf("renderer %s not available (got %s), skipped\n", name.c_str(), info.name);
      continue;
    }
    Setup();
    struct Case {
      std::string scene;
      std::function<void()> layer, raw;
    } cases[] = {
        {"sprites x" + std::to_string(kSprites) + " tinted rotated scaled", LayerSprites, RawSprites},
        {"sprites x" + std::to_string(kSprites) + " few colours",
         [] { LayerFew({ALPHABLEND, 1, 1, false}); }, [] { RawFew({ALPHABLEND, 1, 1, false}); }},
        {"sprites x" + std::to_string(kSprites) + " few colours turned",
         [] { LayerFew({ALPHABLEND, 1, 1, true}); }, [] { RawFew({ALPHABLEND, 1, 1, true}); }},
        {"sprites x" + std::to_string(kSprites) + " few colours faded",
         [] { LayerFew({ALPHABLEND, 0.5, 1, false}); },
         [] { RawFew({ALPHABLEND, 0.5, 1, false}); }},
        {"glows x" + std::to_string(kSprites) + " few colours light 1.2",
         [] { LayerFew({LIGHTBLEND, 0.5, 1.2, false}); },
         [] { RawFew({LIGHTBLEND, 0.5, 1.2, false}); }},
        {"tiles x" + std::to_string(kTiles) + " 64x64", LayerTiles, RawTiles},
        {"text x" + std::to_string(kLines) + " lines 25px smooth", [] { LayerText(false); },
         [] { RawText(false); }},
        {"text x" + std::to_string(kLines) + " lines built-in", [] { LayerText(true); },
         [] { RawText(true); }},
        {"lines x" + std::to_string(kShapes) + " faded", [] { LayerShapes(0, false); },
         [] { RawShapes(0, false); }},
        {"rects x" + std::to_string(kShapes) + " faded", [] { LayerShapes(1, false); },
         [] { RawShapes(1, false); }},
        {"rects x" + std::to_string(kShapes) + " faded turned", [] { LayerShapes(1, true); },
         [] { RawShapes(1, true); }},
        {"ovals x" + std::to_string(kShapes) + " faded", [] { LayerShapes(2, false); },
         [] { RawShapes(2, false); }},
        {"ovals x" + std::to_string(kShapes) + " faded turned", [] { LayerShapes(2, true); },
         [] { RawShapes(2, true); }},
    };
    benchmark::ClearRegisteredBenchmarks();
    for (const Case& c : cases) {
      benchmark::RegisterBenchmark((name + "/" + c.scene).c_str(),
                                   [&c](benchmark::State& st) { Compare(st, c.layer, c.raw); })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->MinTime(1.0);
    }
    bench::CounterCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    for (const Case& c : cases) {
      auto it = collector.counters.find(name + "/" + c.scene);
      if (it == collector.counters.end()) continue;
      benchmark::UserCounters& k = it->second;
      rows.push_back(Row{name, c.scene, k["layer_min_ms"], k["raw_min_ms"], k["layer_med_ms"],
                         k["raw_med_ms"]});
    }
    g_scene = Scene{};
    CloseDisplay();
  }
  std::printf("\n%-9s %-40s %9s %9s %6s   %9s %9s %6s\n", "renderer", "scene (1024 x 768)",
              "layer ms", "raw ms", "ratio", "layer med", "raw med", "ratio");
  for (const Row& r : rows) {
    std::printf("%-9s %-40s %9.3f %9.3f %6.3f   %9.3f %9.3f %6.3f\n", r.renderer.c_str(),
                r.scene.c_str(), r.layerMin, r.rawMin, r.layerMin / r.rawMin, r.layerMed, r.rawMed,
                r.layerMed / r.rawMed);
  }
  return 0;
}
