// Images: PNG pictures (or pixmaps, or blank pictures) cut into equal frames, with a handle, drawn
// with the drawing state. Depends on png.cpp for decoding and render_texture.cpp for textures.
// A failed load gives a null Image that remembers path and reason; drawing it is fatal.
#include <cmath>
#include <cstdint>
#include <limits>

#include "internal.h"
#include "platform/draw.h"
#include "platform/error.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/stream.h"
#include "render_internal.h"

namespace platform {

// Handle and frames live here, not in Image, so SetImageHandle and MidHandleImage change a const
// Image and every Image holding this same data.
struct ImageData {
  render::Picture picture;  // the whole sheet
  int frameW = 0, frameH = 0;
  // Rects in sheet pixels, indexed by frame number; each is frameW x frameH.
  std::vector<SDL_Rect> frames;
  // The point of a frame, in frame pixels, that lands at the drawn (x, y); it stays 0, 0 (top
  // left) unless auto mid handling was on when the image was made.
  double hx = 0, hy = 0;
};

namespace {

// Read only in Make, so switching it later leaves the handles of existing images where they are.
bool g_autoMid = false;

// A null Image that keeps path and reason, so NullImage can say later why drawing it fails.
Image Failed(const std::string& path, const std::string& why) {
  Image image;
  image.path = MapPath(path);  // errors name the file as it lies on disk
  image.error = why;
  return image;
}

// Image over `pixels` (sheet of sheetW x sheetH) with the given frame rects.
Image Make(const std::string& path, int flags, int sheetW, int sheetH, std::vector<uint32_t> pixels,
           int frameW, int frameH, std::vector<SDL_Rect> frames) {
  Image image;
  image.path = MapPath(path);  // errors name the file as it lies on disk
  auto data = std::make_shared<ImageData>();
  data->picture.width = sheetW;
  data->picture.height = sheetH;
  data->picture.argb = std::move(pixels);
  data->picture.linear = (flags & FILTEREDIMAGE) != 0;
  data->frameW = frameW;
  data->frameH = frameH;
  data->frames = std::move(frames);
  // For a 33 x 20 frame the handle becomes 16.5, 10, the exact middle.
  if (g_autoMid) {
    data->hx = frameW / 2.0;
    data->hy = frameH / 2.0;
  }
  image.data = std::move(data);
  return image;
}

// Decode `path`, masking pure black in pictures without alpha when asked to.
bool Decode(const std::string& path, int flags, render::DecodedPng& png, std::string& error) {
  if (!render::DecodePng(path, png, error)) return false;
  // Only pictures without alpha are masked: a pixel whose RGB is all zero becomes fully
  // transparent, so 0xFF000000 turns to 0 and every other colour is kept.
  if ((flags & MASKEDIMAGE) && !png.hasAlpha) {
    for (uint32_t& px : png.argb) {
      if ((px & 0x00FFFFFFu) == 0) px = 0;
    }
  }
  return true;
}

// Fatal ends the process, so this never returns; an empty path with an empty error marks an Image
// that was never loaded rather than a failed load.
[[noreturn]] void NullImage(const Image& image, const char* what) {
  if (image.path.empty() && image.error.empty()) {
    Fatal(std::string(what) + ": the image was never loaded");
  }
  Fatal(std::string(what) + ": cannot load image \"" + image.path + "\": " + image.error);
}

ImageData& Need(const Image& image, const char* what) {
  if (!image.data) NullImage(image, what);
  return *image.data;
}

// Draw frame `frame` with its handle at (x, y); mx, my stretch the frame on top of the scale.
void DrawFrame(const Image& image, double x, double y, int frame, double mx, double my) {
  ImageData& d = Need(image, "DrawImage");
  if (frame < 0 || frame >= static_cast<int>(d.frames.size())) {
    Fatal("DrawImage: frame " + std::to_string(frame) + " of \"" + image.path + "\" does not exist (" +
          std::to_string(d.frames.size()) + " frames)");
  }
  SDL_Texture* t = d.picture.Prepare();
  // No texture: the frame is skipped without an error.
  if (!t) return;
  const render::DrawState& s = render::g_state;
  // Example: scale 2, mx 1 and kx 1.5 give 3 screen pixels per image pixel.
  const double fx = s.sx * mx * s.kx, fy = s.sy * my * s.ky;  // pixels per image pixel
  // The position gets origin then the k factor, while the handle goes over in frame pixels for
  // CopyRegion to scale and turn with the frame.
  render::CopyRegion(internal::Renderer(), t, d.frames[frame], (x + s.ox) * s.kx, (y + s.oy) * s.ky,
                     d.hx, d.hy, fx, fy, &d.picture);
}

}  // namespace

Image::operator bool() const { return data != nullptr; }
int Image::Width() const { return data ? data->frameW : 0; }
int Image::Height() const { return data ? data->frameH : 0; }
int Image::Frames() const { return data ? static_cast<int>(data->frames.size()) : 0; }
const std::string& Image::Path() const { return path; }
const std::string& Image::Error() const { return error; }

void AutoMidHandle(bool on) { g_autoMid = on; }

Image LoadImage(const std::string& path, int flags) {
  if (path.empty()) return Failed(path, "empty file name");
  render::DecodedPng png;
  std::string error;
  if (!Decode(path, flags, png, error)) return Failed(path, error);
  return Make(path, flags, png.width, png.height, std::move(png.argb), png.width, png.height,
              {SDL_Rect{0, 0, png.width, png.height}});
}

Image LoadAnimImage(const std::string& path, int cellWidth, int cellHeight, int firstCell,
                    int cellCount, int flags) {
  if (path.empty()) return Failed(path, "empty file name");
  if (cellWidth <= 0 || cellHeight <= 0 || firstCell < 0 || cellCount <= 0) {
    return Failed(path, "bad cell layout");
  }
  render::DecodedPng png;
  std::string error;
  if (!Decode(path, flags, png, error)) return Failed(path, error);
  // Integer division drops leftover pixels: a 100 x 64 sheet with 32 x 32 cells gives 3 columns, 2
  // rows, 6 cells.
  const int columns = png.width / cellWidth, rows = png.height / cellHeight;
  // Summed in long long so a huge firstCell plus cellCount cannot wrap past the check.
  if (static_cast<long long>(firstCell) + cellCount > static_cast<long long>(columns) * rows) {
    const long long cells = static_cast<long long>(firstCell) + cellCount;
    return Failed(path, "picture of " + std::to_string(png.width) + " x " +
                            std::to_string(png.height) + " holds fewer than " +
                            std::to_string(cells) + " cells of " + std::to_string(cellWidth) +
                            " x " + std::to_string(cellHeight));
  }
  std::vector<SDL_Rect> frames;
  frames.reserve(cellCount);
  // Cells are counted row by row: with 3 columns, cell 4 sits at (32, 32).
  for (int i = firstCell; i < firstCell + cellCount; ++i) {
    frames.push_back(SDL_Rect{(i % columns) * cellWidth, (i / columns) * cellHeight, cellWidth,
                              cellHeight});
  }
  return Make(path, flags, png.width, png.height, std::move(png.argb), cellWidth, cellHeight,
              std::move(frames));
}

Image LoadImage(const Pixmap& pixmap, int flags) {
  // A null pixmap passes on its own reason when it has one.
  if (!pixmap) return Failed(pixmap.path, pixmap.error.empty() ? "null pixmap" : pixmap.error);
  return Make(pixmap.path, flags, pixmap.width, pixmap.height, *pixmap.pixels, pixmap.width,
              pixmap.height, {SDL_Rect{0, 0, pixmap.width, pixmap.height}});
}

Image CreateImage(int width, int height, int frames, int flags) {
  if (width <= 0 || height <= 0 || frames <= 0) return Failed("", "bad image size");
  // The frames lie side by side on one sheet, whose width is an int.
  if (int64_t{width} * frames > std::numeric_limits<int>::max()) {
    return Failed("", "frames too wide to lie side by side");
  }
  std::vector<SDL_Rect> rects;
  // Frame i starts at x = i * width on a single row.
  for (int i = 0; i < frames; ++i) rects.push_back(SDL_Rect{i * width, 0, width, height});
  // The sheet starts all zero, which is fully transparent.
  return Make("", flags, width * frames, height,
              std::vector<uint32_t>(static_cast<size_t>(width) * frames * height, 0), width, height,
              std::move(rects));
}

void UpdateImage(const Image& image, const Pixmap& pixmap) {
  ImageData& d = Need(image, "UpdateImage");
  // The pixmap must match the whole sheet, not one frame: an image of 4 frames of 16 x 16 needs a
  // 64 x 16 pixmap.
  if (!pixmap || pixmap.width != d.picture.width || pixmap.height != d.picture.height) {
    Fatal("UpdateImage: \"" + image.path + "\" is " + std::to_string(d.picture.width) + " x " +
          std::to_string(d.picture.height) + ", the pixmap " + std::to_string(pixmap.width) +
          " x " + std::to_string(pixmap.height));
  }
  d.picture.Replace(*pixmap.pixels);
}

void SetImageHandle(const Image& image, double x, double y) {
  ImageData& d = Need(image, "SetImageHandle");
  d.hx = x;
  d.hy = y;
}

void MidHandleImage(const Image& image) {
  ImageData& d = Need(image, "MidHandleImage");
  d.hx = d.frameW / 2.0;
  d.hy = d.frameH / 2.0;
}

// Unlike the setters, reading the handle of a null image gives 0 instead of a fatal error.
double ImageHandleX(const Image& image) { return image.data ? image.data->hx : 0; }
double ImageHandleY(const Image& image) { return image.data ? image.data->hy : 0; }
int ImageWidth(const Image& image) { return image.Width(); }
int ImageHeight(const Image& image) { return image.Height(); }

void DrawImage(const Image& image, double x, double y, int frame) {
  DrawFrame(image, x, y, frame, 1, 1);
}

void DrawImageRect(const Image& image, double x, double y, double width, double height, int frame) {
  // Checked here first so a null image reports under this call's name and frameW is never read
  // from missing data.
  ImageData& d = Need(image, "DrawImageRect");
  // The stretch is target size over frame size: 64 wide over a 32 pixel frame gives mx 2.
  DrawFrame(image, x, y, frame, width / d.frameW, height / d.frameH);
}

}  // namespace platform
