// The pixels of the map's tile pictures, for composing the ground instead of drawing it: read once
// per picture, and only where a copy of them gives what drawing gives. Such a picture is clear or
// opaque in every pixel, so drawn over anything it leaves its own pixels or none; opaque black is
// left out too, since a picture without opacity loses it to the mask.
#pragma once
#include <array>
#include <vector>

#include "platform/image.h"
#include "platform/pixmap.h"

namespace velmora {

class TTileMap;

class TPlainTiles {
 public:
  // A run of opaque pixels within one row of a tile picture.
  struct Run {
    int y, x, length;
  };

  // The pixels of the map's tile picture `kind` (0 to 6): frame 0, 64 x 32, its handle at the
  // top-left; nullptr where the picture is none such.
  const platform::Pixmap* pixels(const TTileMap& map, int kind);
  // The same as drawn at half brightness, in colour (128, 128, 128).
  const platform::Pixmap* darkened(const TTileMap& map, int kind);
  // The opaque runs of the picture `kind` read last, row by row: every other pixel is clear.
  const std::vector<Run>& runs(int kind) const { return runs_[static_cast<size_t>(kind)]; }

 private:
  // Reads the picture of `kind` again when the map holds another one than was read.
  void read(const TTileMap& map, size_t kind);

  std::array<platform::Image, 7> pictures_;  // the pictures read (compared by identity)
  std::array<platform::Pixmap, 7> pixels_, darkened_;
  std::array<std::vector<Run>, 7> runs_;
};

}  // namespace velmora
