// Ovals as the pixels whose centres they cover: their rows on the screen, and for renderers that
// fill triangles (OpenGL) one convex outline around exactly those pixels, so that the oval goes to
// the card as a few triangles instead of one rectangle per row and still covers the same pixels.
#pragma once
#include <SDL.h>

#include <vector>

#include "shape_clip.h"

namespace platform::render {

// An oval in display pixels: the points centre + u cos(t) + v sin(t) go round its edge. Upright
// where u runs along x and v along y.
struct ScreenOval {
  ScreenPoint centre, u, v;
};

// How far off a centre may lie and still be worked out about its own pixel (OvalRows).
constexpr double kNearPixels = 1 << 24;

// Appends to `rows`, top to bottom, one rectangle per pixel row of `clip` holding the pixels of
// that row whose centres lie inside the oval (none for a row with none). Only the rows of the clip
// are worked out, however far the oval reaches; an oval with a part that is not a finite number,
// or of no area, gives none.
void OvalRows(const ScreenOval& oval, const SDL_Rect& clip, std::vector<SDL_Rect>& rows);

// The least distance the outline keeps from every pixel centre, inside or out: rounding a corner
// to the 1/256 pixel a card snaps it to, or to a float, moves it far less.
constexpr double kOutlineMargin = 1.0 / 64;

// A convex outline, in order around it, whose inside holds the centres of the pixels of `rows`
// (from OvalRows) and no other pixel centre, each at least kOutlineMargin from its edges. False,
// with `outline` empty, where the pixels all lie on one line, or where the outline would pass
// nearer than that to a centre (a long thin oval at a slant).
// NOTE: the outline is the convex hull of those centres with every edge pushed out by the same
// margin: the centres an oval covers are all the pixel centres of a convex shape, so the hull holds
// no other one, and none lies nearer to an edge outside it than one lattice line apart.
bool OutlineOfRows(const std::vector<SDL_Rect>& rows, std::vector<ScreenPoint>& outline);

// `rows` (from OvalRows) with each run of rows alike, one right below the other, made one rectangle.
void MergeRows(const std::vector<SDL_Rect>& rows, std::vector<SDL_Rect>& merged);

// Triangles (three indices each, appended to `indices`) that cover a convex outline of `corners`
// corners once: ears cut off every other corner, round after round, so that no triangle but the
// last few crosses the whole shape. A card bins a triangle into every tile of the screen it
// touches, and a fan from one point would touch the middle tiles of a large oval once per corner.
void OutlineTriangles(int corners, std::vector<int>& indices);

}  // namespace platform::render
