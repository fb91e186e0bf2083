// Building, turning, projecting and flat-shading the small isometric models.
#include "iso_model.h"

#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace voltgen {
namespace {

using platform::kPi;

Vec3 Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 AddV(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 Mul(Vec3 a, double f) { return {a.x * f, a.y * f, a.z * f}; }
double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A zero vector is returned unchanged instead of being divided by zero length.
Vec3 Normalise(Vec3 a) {
  const double l = std::sqrt(Dot(a, a));
  return l > 0 ? Mul(a, 1 / l) : a;
}

Vec3 Centroid(const std::vector<Vec3>& points) {
  Vec3 c;
  for (const Vec3& p : points) c = AddV(c, p);
  return Mul(c, 1.0 / double(points.size()));
}

// Newell's normal, turned to point away from the part's centre.
Vec3 OutwardNormal(const Face& face, Vec3 partCentre) {
  // Summing over every edge gives a normal that follows the polygon's point order, so it may face
  // inward or outward depending on how the face was built.
  Vec3 n;
  const size_t count = face.points.size();
  for (size_t i = 0; i < count; ++i) {
    const Vec3& a = face.points[i];
    const Vec3& b = face.points[(i + 1) % count];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  n = Normalise(n);
  // Flipping toward the side away from the part's centre makes the result independent of point
  // order. For a box's top face the centre lies below, so the normal points up.
  if (Dot(n, Sub(Centroid(face.points), partCentre)) < 0) n = Mul(n, -1);
  return n;
}

// Every point of every face is averaged, so shared corners count once per face. A box's eight
// corners each count three times, which still yields the box's centre.
Vec3 PartCentre(const Part& part) {
  std::vector<Vec3> all;
  for (const Face& f : part.faces) all.insert(all.end(), f.points.begin(), f.points.end());
  return Centroid(all);
}

// Perpendicular unit vectors to `axis`.
void Basis(Vec3 axis, Vec3& u, Vec3& v) {
  const Vec3 a = Normalise(axis);
  // The helper must not be parallel to the axis, or the cross product would vanish. Z is used
  // unless the axis is within about 26 degrees of it, and then x is used.
  const Vec3 helper = std::fabs(a.z) < 0.9 ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
  u = Normalise(Cross(a, helper));
  v = Normalise(Cross(a, u));
}

}  // namespace

// Splits 0xRRGGBB into channels from 0 to 1. For example, 0x8000ff gives about 0.502, 0 and 1.
Rgb Hex(unsigned rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}
// t is not clamped: t = 0 gives a, t = 1 gives b, and values outside 0 to 1 extrapolate.
Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
// Each channel is capped at 1, so a brightening factor saturates instead of leaving the valid
// range.
Rgb Scale(Rgb c, double f) {
  return {std::min(1.0, c.r * f), std::min(1.0, c.g * f), std::min(1.0, c.b * f)};
}

// The projection is a 2:1 isometric one. With scale 10, the point (1, 0, 0) moves 10 right and 5
// down, (0, 1, 0) moves 10 left and 5 down, and (0, 0, 1) moves 10 up. Any multiple of (1, 1, 1)
// lands on the same screen point, which makes that direction the line of sight.
void View::Project(const Vec3& p, double& sx, double& sy) const {
  sx = originX + (p.x - p.y) * scale;
  sy = originY + (p.x + p.y) * scale / 2 - p.z * scale;
}

// Corners 0 to 3 lie at a.z and 4 to 7 at b.z. The quads are bottom, top and four sides, and the
// whole box becomes one part, which is sorted for depth as a unit.
void Model::Box(Vec3 a, Vec3 b, Rgb colour, double glow) {
  Part part;
  const Vec3 c[8] = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z},
                     {a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}};
  const int quads[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (const auto& q : quads) {
    Face f;
    for (const int i : q) f.points.push_back(c[i]);
    f.colour = colour;
    f.glow = glow;
    part.faces.push_back(f);
  }
  parts.push_back(part);
}

// section holds 2D coordinates in the plane spanned by u and v at origin, and the shape is
// extruded along axis. When roundSides is set, the side faces get edges in their own colour
// instead of dark outlines.
void Model::Prism(const std::vector<std::pair<double, double>>& section, Vec3 origin, Vec3 u, Vec3 v,
                  Vec3 axis, Rgb colour, bool roundSides) {
  Part part;
  Face bottom, top;
  std::vector<Vec3> ring;
  for (const auto& [su, sv] : section) ring.push_back(AddV(origin, AddV(Mul(u, su), Mul(v, sv))));
  for (const Vec3& p : ring) {
    bottom.points.push_back(p);
    top.points.push_back(AddV(p, axis));
  }
  bottom.colour = top.colour = colour;
  part.faces.push_back(bottom);
  part.faces.push_back(top);
  // Each side joins a point to the next, and the last wraps to the first, which closes the shape.
  for (size_t i = 0; i < ring.size(); ++i) {
    const Vec3& p = ring[i];
    const Vec3& q = ring[(i + 1) % ring.size()];
    Face side;
    side.points = {p, q, AddV(q, axis), AddV(p, axis)};
    side.colour = colour;
    side.outline = !roundSides;
    part.faces.push_back(side);
  }
  parts.push_back(part);
}

// The circle is approximated by a regular polygon with the given number of sides, extruded along
// axis as one prism.
void Model::Cylinder(Vec3 base, Vec3 axis, double radius, Rgb colour, int sides) {
  Vec3 u, v;
  Basis(axis, u, v);
  std::vector<std::pair<double, double>> circle;
  for (int i = 0; i < sides; ++i) {
    const double a = 2 * kPi * i / sides;
    circle.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  Prism(circle, base, u, v, axis, colour, true);
}

// The axis is always vertical. r0 is the radius at base.z and r1 the radius at base.z + height.
void Model::Cone(Vec3 base, double height, double r0, double r1, Rgb colour, int sides) {
  Part part;
  Face bottom, top;
  for (int i = 0; i < sides; ++i) {
    const double a = 2 * kPi * i / sides;
    bottom.points.push_back({base.x + r0 * std::cos(a), base.y + r0 * std::sin(a), base.z});
    top.points.push_back({base.x + r1 * std::cos(a), base.y + r1 * std::sin(a), base.z + height});
  }
  bottom.colour = top.colour = colour;
  for (int i = 0; i < sides; ++i) {
    const int j = (i + 1) % sides;
    Face side;
    side.points = {bottom.points[size_t(i)], bottom.points[size_t(j)], top.points[size_t(j)], top.points[size_t(i)]};
    side.colour = colour;
    side.outline = false;
    part.faces.push_back(side);
  }
  // A top that has shrunk to a point would be a face with no area, so it gets no cap.
  if (r1 > 0.001) part.faces.push_back(top);
  part.faces.push_back(bottom);
  parts.push_back(part);
}

// Each profile entry is a distance along the axis paired with a radius. Each pair of neighbouring
// entries becomes its own part, so the bands are depth-sorted separately, and a profile with fewer
// than two entries adds nothing.
void Model::Lathe(Vec3 base, Vec3 axis, const std::vector<std::pair<double, double>>& profile, Rgb colour,
                  int sides) {
  Vec3 u, v;
  Basis(axis, u, v);
  auto ring = [&](double t, double r) {
    std::vector<Vec3> points;
    for (int i = 0; i < sides; ++i) {
      const double a = 2 * kPi * i / sides;
      points.push_back(AddV(AddV(base, Mul(axis, t)), AddV(Mul(u, r * std::cos(a)), Mul(v, r * std::sin(a)))));
    }
    return points;
  };
  for (size_t k = 0; k + 1 < profile.size(); ++k) {
    const std::vector<Vec3> a = ring(profile[k].first, profile[k].second);
    const std::vector<Vec3> b = ring(profile[k + 1].first, profile[k + 1].second);
    Part part;
    for (int i = 0; i < sides; ++i) {
      const size_t j = size_t((i + 1) % sides);
      Face side;
      side.points = {a[size_t(i)], a[j], b[j], b[size_t(i)]};
      side.colour = colour;
      side.outline = false;
      part.faces.push_back(side);
    }
    // Only the two ends get caps: inner ones could be drawn over the next stretch.
    if (k == 0 && profile[k].second > 0.001) part.faces.push_back({a, colour, true, 0});
    if (k + 2 == profile.size() && profile[k + 1].second > 0.001) part.faces.push_back({b, colour, true, 0});
    parts.push_back(part);
  }
}

// Rotates every part already added about the vertical axis through the origin, then moves it by
// offset. At 90 degrees, (1, 0, 0) becomes (0, 1, 0). Parts added after this call are not turned.
void Model::Turn(double degrees, Vec3 offset) {
  const double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
  for (Part& part : parts)
    for (Face& f : part.faces)
      for (Vec3& p : f.points) p = {p.x * c - p.y * s + offset.x, p.x * s + p.y * c + offset.y, p.z + offset.z};
}

// Appends copies of the other model's parts. The order and bias of each part are kept.
void Model::Add(const Model& other) { parts.insert(parts.end(), other.parts.begin(), other.parts.end()); }

// Applies only to the most recently added part. After Lathe, that is the last band only. On an
// empty model nothing happens.
void Model::SetLastBias(double bias) {
  if (!parts.empty()) parts.back().depthBias = bias;
}

// Draws in painter's order: parts are sorted by the x + y + z of their centre plus their bias, so
// parts further along the line of sight toward the viewer are drawn later, over the rest. The
// stable sort keeps ties in the order they were added.
void DrawModel(cairo_t* cr, const Model& model, const View& view) {
  const Vec3 toViewer = Normalise({1, 1, 1});
  const Vec3 light = Normalise({-0.35, 0.55, 1.0});
  std::vector<std::pair<double, const Part*>> order;
  for (const Part& part : model.parts) {
    const Vec3 c = PartCentre(part);
    order.push_back({c.x + c.y + c.z + part.depthBias, &part});
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const auto& [depth, part] : order) {
    const Vec3 centre = PartCentre(*part);
    for (const Face& face : part->faces) {
      const Vec3 n = OutwardNormal(face, centre);
      // Faces turned away from the viewer, or seen edge on, are skipped.
      if (Dot(n, toViewer) <= 1e-6) continue;
      // Glowing faces are drawn at full colour. Others range from 0.42 in shadow up to 1.10 facing
      // the light, and Scale caps the brightest at 1.
      const double lit = face.glow > 0 ? 1.0 : 0.42 + 0.68 * std::max(0.0, Dot(n, light));
      const Rgb c = Scale(face.colour, lit);
      for (size_t i = 0; i < face.points.size(); ++i) {
        double sx, sy;
        view.Project(face.points[i], sx, sy);
        if (i == 0) cairo_move_to(cr, sx, sy); else cairo_line_to(cr, sx, sy);
      }
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, c.r, c.g, c.b);
      cairo_fill_preserve(cr);
      // Facets of round shapes get an edge in their own colour, which closes the seams.
      const Rgb edge = face.outline ? Scale(face.colour, 0.35) : c;
      cairo_set_source_rgb(cr, edge.r, edge.g, edge.b);
      // A dark outline is drawn slightly wider than an edge in the face's own colour.
      cairo_set_line_width(cr, face.outline ? 0.7 : 0.5);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
}

// A circle of radius r on the ground projects to an ellipse r * scale * sqrt(2) wide and half as
// tall. The arc is built under the squashed matrix, and the matrix is restored before stroking so
// the line width is not squashed too.
void DrawDisc(cairo_t* cr, const View& view, Vec3 centre, double radius, Rgb colour, double alpha) {
  double sx, sy;
  view.Project(centre, sx, sy);
  const double rx = radius * view.scale * std::sqrt(2.0);
  cairo_save(cr);
  cairo_translate(cr, sx, sy);
  cairo_scale(cr, 1, 0.5);
  cairo_arc(cr, 0, 0, rx, 0, 2 * kPi);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, colour.r * 0.5, colour.g * 0.5, colour.b * 0.5, alpha);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
}

// The shadow lies at ground level, with a width factor of 1.4 instead of sqrt(2). Its gradient is
// created inside the squashed matrix, so the fade is elliptical as well.
void DrawShadow(cairo_t* cr, const View& view, double x, double y, double radius, double opacity) {
  double sx, sy;
  view.Project({x, y, 0}, sx, sy);
  const double rx = radius * view.scale * 1.4;
  cairo_save(cr);
  cairo_translate(cr, sx, sy);
  cairo_scale(cr, 1, 0.5);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, rx);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, opacity);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, 0, 0, rx, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

}  // namespace voltgen
