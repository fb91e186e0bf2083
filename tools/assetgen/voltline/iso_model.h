// Small flat-shaded 3-D models drawn in the game's isometric view with Cairo: units, towers
// and tile decorations are built from boxes, prisms and cylinders, turned to any heading and
// projected so that one world unit is one tile (64 x 32 pixels on the screen).
#pragma once
#include <cairo.h>

#include <vector>

namespace voltgen {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

struct Rgb {
  double r = 0, g = 0, b = 0;
};
Rgb Hex(unsigned rgb);
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Scale(Rgb c, double f);

// Screen = origin + (x - y) * scale, (x + y) * scale / 2 - z * scale. x runs down-right on the
// screen and y down-left, so the viewer looks along (-1, -1, -1).
struct View {
  double originX = 32, originY = 32, scale = 32;
  void Project(const Vec3& p, double& sx, double& sy) const;
};

struct Face {
  std::vector<Vec3> points;
  Rgb colour;
  bool outline = true;  // dark edge; off for the facets of round shapes
  double glow = 0;      // 1 draws the face unlit at full brightness (lamps, screens)
};

// A convex piece: its visible faces never overlap each other.
struct Part {
  std::vector<Face> faces;
  double depthBias = 0;  // moves the part forward (+) or back in the drawing order
};

class Model {
 public:
  void Box(Vec3 min, Vec3 max, Rgb colour, double glow = 0);
  // A prism: the polygon `section` (in the plane spanned by u and v at `origin`) extruded
  // along `axis`.
  void Prism(const std::vector<std::pair<double, double>>& section, Vec3 origin, Vec3 u, Vec3 v,
             Vec3 axis, Rgb colour, bool roundSides = false);
  // A cylinder from `base` along `axis` with `sides` facets.
  void Cylinder(Vec3 base, Vec3 axis, double radius, Rgb colour, int sides = 16);
  // A frustum of a cone standing on the ground plane direction (vertical only).
  void Cone(Vec3 base, double height, double bottomRadius, double topRadius, Rgb colour, int sides = 16);
  // A round body along `axis` from `base`: `profile` holds (fraction along the axis, radius)
  // pairs; each stretch between two of them is a frustum.
  void Lathe(Vec3 base, Vec3 axis, const std::vector<std::pair<double, double>>& profile, Rgb colour,
             int sides = 16);
  // Turn every point by `degrees` about the z axis (counter-clockwise seen from above, in
  // world coordinates), then move it by `offset`. Applies to the parts added so far.
  void Turn(double degrees, Vec3 offset = {});
  void Add(const Model& other);
  void SetLastBias(double bias);

  std::vector<Part> parts;
};

// Draws the visible faces, back parts first, lit from the upper left of the screen.
void DrawModel(cairo_t* cr, const Model& model, const View& view);

// A flat disc parallel to the ground, e.g. a spinning rotor.
void DrawDisc(cairo_t* cr, const View& view, Vec3 centre, double radius, Rgb colour, double alpha);

// A soft elliptic shadow on the ground under a model at world (x, y).
void DrawShadow(cairo_t* cr, const View& view, double x, double y, double radius, double opacity);

}  // namespace voltgen
