// Reading the tile pictures' pixels, plain and darkened.
#include "map/plain_tiles.h"

#include <cstdint>

#include "map/tile_map.h"

namespace velmora {

void TPlainTiles::read(const TTileMap& map, size_t kind) {
  const platform::Image& image = map.baseTiles[kind];
  // The same picture means the same data pointer; where both pointers are null, it also needs the
  // same path.
  if (pictures_[kind].data == image.data && (image.data || pictures_[kind].path == image.path)) {
    return;
  }
  // Everything is reset before loading, so a picture that fails the checks leaves pixels_ empty
  // and pixels() returns nullptr.
  pictures_[kind] = image;
  pixels_[kind] = platform::Pixmap();
  darkened_[kind] = platform::Pixmap();
  runs_[kind].clear();
  platform::Pixmap pixels = platform::LoadPixmap(image.Path());
  bool plain = pixels && pixels.Width() == TTileMap::TILE_W &&
               pixels.Height() == TTileMap::TILE_H && image.Frames() == 1 &&
               image.Width() == pixels.Width() && image.Height() == pixels.Height() &&
               platform::ImageHandleX(image) == 0 && platform::ImageHandleY(image) == 0;
  // Every pixel must be fully clear or fully opaque, and not opaque black.
  for (size_t i = 0; plain && i < pixels.pixels->size(); ++i) {
    const uint32_t argb = (*pixels.pixels)[i];
    const uint32_t alpha = argb >> 24;
    plain = (alpha == 0 || alpha == 255) && argb != 0xFF000000u;
  }
  if (!plain) return;
  // Tinting scales each channel by 128 / 255, rounded down, as the renderer tints a copy.
  platform::Pixmap dark = platform::CreatePixmap(pixels.Width(), pixels.Height());
  for (size_t i = 0; i < pixels.pixels->size(); ++i) {
    const uint32_t argb = (*pixels.pixels)[i];
    // Pixels equal to 0 are skipped. Other pixels keep their alpha and have each colour channel
    // scaled, for example 200 * 128 / 255 = 100 and 255 gives 128.
    if (argb == 0) continue;
    const auto half = [argb](int shift) {
      return (((argb >> shift) & 0xFFu) * 128u / 255u) << shift;
    };
    (*dark.pixels)[i] = (argb & 0xFF000000u) | half(16) | half(8) | half(0);
  }
  // Each run is a maximal span of nonzero pixels in one row. For example, zeros at x 0 to 3 and
  // nonzero pixels at x 4 to 9 give Run{y, 4, 6}.
  for (int y = 0; y < pixels.Height(); ++y) {
    const uint32_t* row = &(*pixels.pixels)[static_cast<size_t>(y) * pixels.Width()];
    for (int x = 0; x < pixels.Width();) {
      if (row[x] == 0) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < pixels.Width() && row[x] != 0) ++x;
      runs_[kind].push_back(Run{y, start, x - start});
    }
  }
  // The pixels are stored only for a picture that passed every check.
  pixels_[kind] = pixels;
  darkened_[kind] = dark;
}

const platform::Pixmap* TPlainTiles::pixels(const TTileMap& map, int kind) {
  // Kinds outside the seven slots give nullptr. The picture is read again only when the map's
  // picture changed.
  if (kind < 0 || kind >= static_cast<int>(pixels_.size())) return nullptr;
  read(map, static_cast<size_t>(kind));
  return pixels_[static_cast<size_t>(kind)] ? &pixels_[static_cast<size_t>(kind)] : nullptr;
}

const platform::Pixmap* TPlainTiles::darkened(const TTileMap& map, int kind) {
  // Calls pixels() so the read happens first; darkened_ is valid only when that succeeds.
  if (!pixels(map, kind)) return nullptr;
  return &darkened_[static_cast<size_t>(kind)];
}

}  // namespace velmora
