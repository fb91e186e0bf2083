// Images: pictures of one or more equally sized frames, drawn with the drawing state.
// Loaders never fail loudly: a picture that cannot be loaded gives an Image that tests false but
// remembers its file and reason; drawing such an image ends the program with Fatal naming the file.
#pragma once
#include <memory>
#include <string>

namespace platform {

class Pixmap;
struct ImageData;  // private to the platform

enum ImageFlags : int {
  MASKEDIMAGE = 1,    // in a picture without an alpha channel, pure black (0,0,0) is transparent
  FILTEREDIMAGE = 2,  // smoothed when scaled or rotated
  DEFAULTIMAGEFLAGS = MASKEDIMAGE | FILTEREDIMAGE,
};

// Shared handle to a picture; copies refer to the same picture.
class Image {
 public:
  Image() = default;
  explicit operator bool() const;
  int Width() const;    // frame width, 0 for a null image
  int Height() const;   // frame height
  int Frames() const;
  const std::string& Path() const;   // file it came from (also for a failed load)
  const std::string& Error() const;  // why loading failed; empty when loaded
  std::shared_ptr<ImageData> data;   // platform-internal
  std::string path, error;
};

// Automatic centring: while on, every image loaded or created gets its handle at its centre.
void AutoMidHandle(bool on);

// Load a PNG as a single-frame image. flags default to DEFAULTIMAGEFLAGS. An empty path loads nothing.
Image LoadImage(const std::string& path, int flags = DEFAULTIMAGEFLAGS);

// Load a PNG and cut it into cellCount cells of cellWidth x cellHeight, row by row from the
// top-left, starting at cell firstCell.
Image LoadAnimImage(const std::string& path, int cellWidth, int cellHeight, int firstCell,
                    int cellCount, int flags = DEFAULTIMAGEFLAGS);

// An image made from a pixmap (single frame).
Image LoadImage(const Pixmap& pixmap, int flags = DEFAULTIMAGEFLAGS);

// A blank (fully transparent) image of width x height with the given frame count.
Image CreateImage(int width, int height, int frames = 1, int flags = DEFAULTIMAGEFLAGS);

// Replace every pixel of an image (all its frames) with those of a pixmap of its whole size, in
// place: a picture that changes every frame keeps its memory and its texture instead of costing
// new ones, and copies kept of its old pixels (scaled, turned, tinted) are dropped. Fatal for a
// null image or a pixmap of another size.
void UpdateImage(const Image& image, const Pixmap& pixmap);

// Handle: the point of the image that lands on the drawing position.
void SetImageHandle(const Image& image, double x, double y);
void MidHandleImage(const Image& image);
double ImageHandleX(const Image& image);
double ImageHandleY(const Image& image);

int ImageWidth(const Image& image);
int ImageHeight(const Image& image);

// Draw frame `frame` with its handle at (x, y) using colour, alpha, blend, rotation and scale.
void DrawImage(const Image& image, double x, double y, int frame = 0);

// Draw frame `frame` stretched to width x height (the handle is scaled with it).
void DrawImageRect(const Image& image, double x, double y, double width, double height,
                   int frame = 0);

}  // namespace platform
