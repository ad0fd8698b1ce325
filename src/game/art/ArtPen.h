// Drawing helpers shared by every sprite: shapes, shaded fills, soft outlines, faces, bubbles.
#pragma once

#include <cairo.h>

#include "engine/Vector.h"

namespace rw {

class ArtPen {
 public:
  // Outline width of characters and props at their shown size, so every sprite reads alike.
  static constexpr double kOutline = 4.0;

  // The pen saves the context's state and restores it when it goes, so a drawing leaves the caller's
  // context (antialias, source, line settings) as it found it.
  explicit ArtPen(cairo_t* cr) : _cr(cr) { cairo_save(_cr); }
  ~ArtPen() { cairo_restore(_cr); }
  ArtPen(const ArtPen&) = delete;
  ArtPen& operator=(const ArtPen&) = delete;
  // A fixed pseudo-random value in 0..1 for index i: scattered details that look the same every start.
  static double Scatter(int i);
  cairo_t* Cr() const { return _cr; }

  void Source(Color c) const;
  void Source(Color c, double alpha) const;

  // Paths (added to the current path, not filled).
  void Circle(double x, double y, double r) const;
  void Ellipse(double x, double y, double rx, double ry) const;
  void RoundRect(double x, double y, double w, double h, double r) const;
  // A closed star-like outline: `points` tips between two radii, corners rounded by `round` (0..1).
  void Star(double x, double y, int points, double outer, double inner, double rotation, double round) const;

  // Fills the current path with `base`, lit from the top-left; keeps the path.
  void FillShaded(Color base, double cx, double cy, double r) const;
  // Strokes the current path with a soft outline of the given colour, round joins; clears the path.
  void Outline(Color c, double width = kOutline) const;
  // Shaded fill and soft outline in one go.
  void FillOutlined(Color base, double cx, double cy, double r, double width = kOutline) const;

  // For paths of overlapping pieces (clouds, blobs): a rim stroked under a shaded fill, so no seams
  // show inside; clears the path.
  void FillRimmed(Color base, double cx, double cy, double r, double width = kOutline) const;

  // A layer composited as a whole (for fades without seams, or masking with ATOP). It is clipped to the
  // given rectangle first: the atlas's target is far bigger than one cell.
  void BeginLayer(double x, double y, double w, double h) const;
  void EndLayer(double alpha = 1) const;

  // A white gloss spot.
  void Glint(double x, double y, double rx, double ry, double alpha = 0.85) const;
  // A radial glow fading from `c` at the centre to transparent at r.
  void SoftDot(double x, double y, double r, Color c) const;
  // A translucent soap bubble with rim and glint.
  void Bubble(double x, double y, double r, Color rim, double alpha = 1.0) const;
  // A cute eye: white, dark pupil looking towards (lookX, lookY) in -1..1, a glint.
  void Eye(double x, double y, double r, double lookX, double lookY) const;
  // A closed eye: dir 0 is a happy arc, +1 and -1 squeeze it into ">" and "<".
  void ClosedEye(double x, double y, double r, int dir) const;
  void Smile(double x, double y, double w, double depth, double width = 3.5) const;
  void Cheeks(double x, double y, double spread, double r) const;
  // A puffy cloud: `lobes` circles of radius r * lobeScale around (x, y), plus one in the middle, each
  // grown by `grow`; one path.
  void Cloud(double x, double y, double r, int lobes, double lobeScale, double rotation, double grow = 0) const;
  // A cloud filled shaded over a rim of its own outline colour (filled, not stroked: cheaper, no seams).
  void RimmedCloud(double x, double y, double r, int lobes, double lobeScale, double rotation, Color base,
                   double width = kOutline) const;
  // A four-pointed twinkle.
  void Twinkle(double x, double y, double r, Color c) const;

 private:
  cairo_t* _cr;
};

}  // namespace rw
