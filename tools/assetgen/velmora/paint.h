// Drawing helpers shared by velmora's picture groups: colours, shapes, lettering and the
// isometric diamond that the game's tiles are made of.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <string>

#include "assetgen.h"
#include "platform/math.h"

namespace velgen {

using platform::kPi;

// Colour from 0xRRGGBB.
void SetRgb(cairo_t* cr, uint32_t rgb, double alpha = 1.0);
// Vertical gradient over the current path (kept), top colour to bottom colour.
void FillVertical(cairo_t* cr, double y0, double y1, uint32_t top, uint32_t bottom);
using assetgen::RoundedRect;
// Diamond path with its top corner at (x, y): the game's tile shape when w = 2 h.
void Diamond(cairo_t* cr, double x, double y, double w, double h);
using Points = std::initializer_list<std::pair<double, double>>;
// Open line through the points, added to the current path.
void Polyline(cairo_t* cr, Points points);
// Closed polygon path through the points.
void Polygon(cairo_t* cr, Points points);
// A button plate of w x h: rounded, filled top to bottom, with a rim and a faint gloss along its
// top half.
void Plate(cairo_t* cr, double w, double h, uint32_t top, uint32_t bottom, uint32_t rim,
           double radius = 8, double rimWidth = 1.5, double gloss = 0.10);
// Adds an ellipse centred on (cx, cy) with half axes rx, ry to the current path, as a new sub-path.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// Adds the outline of an upright cylinder's side to the current path: straight sides from topY
// down to the front half of the bottom ellipse (centre (cx, bottomY), half axes rx, ry).
void CylinderSide(cairo_t* cr, double cx, double bottomY, double topY, double rx, double ry);
// Fills the current path (kept) with a pattern, then lets the pattern go.
void FillWith(cairo_t* cr, cairo_pattern_t* pattern);

// The lettering helpers below draw with the face of the one assetgen::Lettering.
// Adds the outline of text, centred on (x, y) by its ink, at size pixels, to the current path.
void CentredTextPath(cairo_t* cr, const std::string& text, double x, double y, double size);
// Width and height of the ink of text at size pixels.
void TextInk(cairo_t* cr, const std::string& text, double size, double& width, double& height);

}  // namespace velgen
