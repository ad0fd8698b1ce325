// Drawing helpers shared by every sprite: shapes, shaded fills, soft outlines, faces, bubbles.
#include "game/art/ArtPen.h"

#include <cmath>

#include "engine/FloatMath.h"
#include "game/art/Palette.h"

namespace rw {

namespace {
// Builds Cairo paths and paints them, keeping all state in the one context the pen holds. Shape
// methods such as Circle and Star append to the current path, which a fill or stroke then paints.
// FillShaded hands the path back so that a stroke can follow, while Outline uses it up. Figures
// such as Glint and Eye append and paint in one call, so a path left pending would be painted with
// them.
constexpr double kPi = 3.14159265358979323846;
}

void ArtPen::Source(Color c) const { cairo_set_source_rgba(_cr, c.r, c.g, c.b, c.a); }

void ArtPen::Source(Color c, double alpha) const { cairo_set_source_rgba(_cr, c.r, c.g, c.b, c.a * alpha); }

void ArtPen::Circle(double x, double y, double r) const {
  // Without a new sub-path, Cairo would draw a line from the current point to the start of the
  // arc, joining neighbouring circles.
  cairo_new_sub_path(_cr);
  cairo_arc(_cr, x, y, r, 0, 2 * kPi);
  cairo_close_path(_cr);
}

void ArtPen::Ellipse(double x, double y, double rx, double ry) const {
  // The scale is undone before any stroke, so line width stays even around the ellipse; the path
  // itself survives the restore. Both radii must be nonzero, as a zero scale puts the context into
  // an error state.
  cairo_save(_cr);
  cairo_translate(_cr, x, y);
  cairo_scale(_cr, rx, ry);
  cairo_new_sub_path(_cr);
  cairo_arc(_cr, 0, 0, 1, 0, 2 * kPi);
  cairo_close_path(_cr);
  cairo_restore(_cr);
}

void ArtPen::RoundRect(double x, double y, double w, double h, double r) const {
  // Limits the radius to half the shorter side so the corner arcs cannot overlap: a 22 x 7 box
  // asked for 5 gets 3.5.
  r = std::fmin(r, std::fmin(w, h) / 2);
  cairo_new_sub_path(_cr);
  cairo_arc(_cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(_cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(_cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(_cr, x + r, y + r, r, kPi, 1.5 * kPi);
  cairo_close_path(_cr);
}

void ArtPen::Star(double x, double y, int points, double outer, double inner, double rotation, double round) const {
  // Each corner is cut back towards its edges' midpoints by `round` and bridged with a curve.
  const int n = points * 2;
  // Even corners are tips and odd ones notches. The -kPi / 2 puts corner 0 straight up when
  // rotation is 0.
  auto corner = [&](int i) {
    const double a = rotation + (i % n) * kPi / points - kPi / 2;
    const double r = (i % 2 == 0) ? outer : inner;
    return Vec2(float(x + FloatMath::Cos(a) * r), float(y + FloatMath::Sin(a) * r));
  };
  auto lerp = [](Vec2 a, Vec2 b, double t) { return a + (b - a) * float(t); };
  cairo_new_sub_path(_cr);
  const Vec2 start = lerp(corner(n - 1), corner(0), 0.5);
  cairo_move_to(_cr, start.x, start.y);
  for (int i = 0; i < n; ++i) {
    const Vec2 c = corner(i);
    // Adding n - 1 rather than subtracting 1 keeps the index from going negative at i = 0. A
    // `round` of 0 leaves a sharp corner; 1 starts the curve at the edge midpoints.
    const Vec2 in = lerp(c, lerp(corner(i + n - 1), c, 0.5), round);
    const Vec2 out = lerp(c, lerp(c, corner(i + 1), 0.5), round);
    cairo_line_to(_cr, in.x, in.y);
    cairo_curve_to(_cr, c.x, c.y, c.x, c.y, out.x, out.y);
  }
  cairo_close_path(_cr);
}

void ArtPen::FillShaded(Color base, double cx, double cy, double r) const {
  // Cel shading in three flat fills (gradients cost several times more to rasterize): the shape in
  // its shade colour, the same shape shrunk towards the top-left light in the base colour, and a
  // smaller, fainter light patch.
  cairo_path_t* path = cairo_copy_path(_cr);
  const auto fillScaled = [&](double scale, double shift, Color c) {
    cairo_save(_cr);
    // Scales about (cx, cy) and moves that centre up and left. With a centre of (48, 48) and r =
    // 25, the 0.9 pass is centred on (46.25, 45.9).
    cairo_translate(_cr, cx - r * shift, cy - r * shift * 1.2);
    cairo_scale(_cr, scale, scale);
    cairo_translate(_cr, -cx, -cy);
    // The first fill preserved the full-size path; left in place, it would be filled again in the
    // base colour.
    cairo_new_path(_cr);
    cairo_append_path(_cr, path);
    cairo_restore(_cr);
    Source(c);
    cairo_fill(_cr);
  };
  Source(Palette::Shade(base, 0.16f));
  cairo_fill_preserve(_cr);
  fillScaled(0.9, 0.07, base);
  fillScaled(0.55, 0.2, Palette::Alpha(Palette::Tint(base, 0.3f), base.a * 0.7f));
  cairo_new_path(_cr);
  cairo_append_path(_cr, path);
  cairo_path_destroy(path);
}

void ArtPen::Outline(Color c, double width) const {
  Source(c);
  cairo_set_line_width(_cr, width);
  cairo_set_line_join(_cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(_cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(_cr);
}

void ArtPen::FillOutlined(Color base, double cx, double cy, double r, double width) const {
  FillShaded(base, cx, cy, r);
  Outline(Palette::OutlineOf(base), width);
}

void ArtPen::FillRimmed(Color base, double cx, double cy, double r, double width) const {
  Source(Palette::OutlineOf(base));
  // Half of the stroke falls inside the shape and is covered by an opaque fill, so a doubled width
  // of 8 shows a rim of 4.
  cairo_set_line_width(_cr, width * 2);
  cairo_set_line_join(_cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(_cr);
  FillShaded(base, cx, cy, r);
  cairo_new_path(_cr);
}

// Needs an empty path, since the rectangle joins whatever is pending to form the clip. Each call
// needs a matching EndLayer, which pops the group and undoes this save.
void ArtPen::BeginLayer(double x, double y, double w, double h) const {
  cairo_save(_cr);
  cairo_rectangle(_cr, x, y, w, h);
  cairo_clip(_cr);
  cairo_push_group(_cr);
}

void ArtPen::EndLayer(double alpha) const {
  cairo_pop_group_to_source(_cr);
  cairo_paint_with_alpha(_cr, alpha);
  cairo_restore(_cr);
}

void ArtPen::Glint(double x, double y, double rx, double ry, double alpha) const {
  Ellipse(x, y, rx, ry);
  Source(Palette::kWhite, alpha);
  cairo_fill(_cr);
}

void ArtPen::SoftDot(double x, double y, double r, Color c) const {
  cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
  cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
  cairo_pattern_add_color_stop_rgba(p, 0.45, c.r, c.g, c.b, c.a * 0.55);
  cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
  cairo_set_source(_cr, p);
  Circle(x, y, r);
  cairo_fill(_cr);
  // Drops only this function's reference; the context keeps its own while the pattern is its
  // source.
  cairo_pattern_destroy(p);
}

void ArtPen::Bubble(double x, double y, double r, Color rim, double alpha) const {
  // Flat, like the rest of the art: a faint body, a rim, a curved highlight and a glint.
  Circle(x, y, r);
  Source(rim, 0.22 * alpha);
  cairo_fill_preserve(_cr);
  Source(Palette::Shade(rim, 0.15f), 0.8 * alpha);
  cairo_set_line_width(_cr, std::fmax(1.5, r * 0.09));
  cairo_stroke(_cr);
  cairo_new_sub_path(_cr);
  // With y down, these angles run from just past left to just short of the top, the lit side.
  cairo_arc(_cr, x, y, r * 0.68, 1.05 * kPi, 1.45 * kPi);
  Source(Palette::kWhite, 0.9 * alpha);
  cairo_set_line_width(_cr, std::fmax(1.5, r * 0.14));
  cairo_set_line_cap(_cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(_cr);
  Glint(x + r * 0.38, y + r * 0.4, r * 0.09, r * 0.09, 0.7 * alpha);
}

void ArtPen::Eye(double x, double y, double r, double lookX, double lookY) const {
  Ellipse(x, y, r * 0.82, r);
  Source(Palette::kWhite);
  cairo_fill_preserve(_cr);
  Outline(Palette::kInk, std::fmax(1.5, r * 0.16));
  // At a full sideways look the pupil's edge just meets the white's: 0.3 + 0.52 = 0.82 of r.
  const double px = x + lookX * r * 0.3, py = y + lookY * r * 0.3;
  Ellipse(px, py, r * 0.52, r * 0.62);
  Source(Palette::kInk);
  cairo_fill(_cr);
  Glint(px - r * 0.18, py - r * 0.24, r * 0.2, r * 0.22, 1.0);
}

void ArtPen::ClosedEye(double x, double y, double r, int dir) const {
  cairo_new_path(_cr);
  if (dir == 0) {
    cairo_move_to(_cr, x - r, y + r * 0.35);
    cairo_curve_to(_cr, x - r * 0.5, y - r * 0.6, x + r * 0.5, y - r * 0.6, x + r, y + r * 0.35);
  } else {
    // Multiplying the x offsets by dir mirrors the chevron, so its tip points right for +1 and
    // left for -1.
    cairo_move_to(_cr, x - r * 0.7 * dir, y - r * 0.7);
    cairo_line_to(_cr, x + r * 0.6 * dir, y);
    cairo_line_to(_cr, x - r * 0.7 * dir, y + r * 0.7);
  }
  Outline(Palette::kInk, std::fmax(2.0, r * 0.38));
}

void ArtPen::Smile(double x, double y, double w, double depth, double width) const {
  cairo_new_path(_cr);
  cairo_move_to(_cr, x - w / 2, y);
  // The curve reaches only three quarters of `depth`: a depth of 4 dips 3.
  cairo_curve_to(_cr, x - w / 4, y + depth, x + w / 4, y + depth, x + w / 2, y);
  Outline(Palette::kInk, width);
}

void ArtPen::Cheeks(double x, double y, double spread, double r) const {
  Source(Palette::kCheek);
  Ellipse(x - spread, y, r, r * 0.6);
  Ellipse(x + spread, y, r, r * 0.6);
  cairo_fill(_cr);
}

double ArtPen::Scatter(int i) {
  unsigned h = unsigned(i) * 2654435761u + 0x9e3779b9u;
  // Multiplication carries bits only upwards, so the shifts fold high bits back into the low 16
  // that form the result.
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return (h & 0xffff) / 65535.0;
}

void ArtPen::Cloud(double x, double y, double r, int lobes, double lobeScale, double rotation, double grow) const {
  for (int i = 0; i < lobes; ++i) {
    const double a = rotation + 2 * kPi * i / lobes;
    const double d = r * (1 - lobeScale) * (0.9 + 0.2 * Scatter(i + 7));
    // `grow` changes the radius but not the centres, so a grown cloud is an even border around the
    // plain one. With r = 10 and lobeScale 0.5, lobes sit 4.5 to 5.5 out with radii of 4.25 to
    // 5.75.
    Circle(x + FloatMath::Cos(a) * d, y + FloatMath::Sin(a) * d, r * lobeScale * (0.85 + 0.3 * Scatter(i)) + grow);
  }
  Circle(x, y, r * (1 - lobeScale * 0.6) + grow);
}

void ArtPen::RimmedCloud(double x, double y, double r, int lobes, double lobeScale, double rotation, Color base,
                         double width) const {
  // The grown cloud must be filled first; the plain one then covers all but a border of `width`.
  Cloud(x, y, r, lobes, lobeScale, rotation, width);
  Source(Palette::OutlineOf(base));
  cairo_fill(_cr);
  Cloud(x, y, r, lobes, lobeScale, rotation);
  FillShaded(base, x, y, r);
  cairo_new_path(_cr);
}

void ArtPen::Twinkle(double x, double y, double r, Color c) const {
  cairo_new_sub_path(_cr);
  cairo_move_to(_cr, x, y - r);
  // Both control points sit close to the centre, which pulls the side inwards and leaves a thin
  // tip.
  cairo_curve_to(_cr, x + r * 0.12, y - r * 0.12, x + r * 0.12, y - r * 0.12, x + r, y);
  cairo_curve_to(_cr, x + r * 0.12, y + r * 0.12, x + r * 0.12, y + r * 0.12, x, y + r);
  cairo_curve_to(_cr, x - r * 0.12, y + r * 0.12, x - r * 0.12, y + r * 0.12, x - r, y);
  cairo_curve_to(_cr, x - r * 0.12, y - r * 0.12, x - r * 0.12, y - r * 0.12, x, y - r);
  cairo_close_path(_cr);
  Source(c);
  cairo_fill(_cr);
}

}  // namespace rw
