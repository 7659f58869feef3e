// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/scene_raster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace pictures {

// Turns a scene of triangles, lines and dots into a picture without a graphics API. The camera
// maps world points to screen position and distance, the projection fits the scene's vertices into
// the picture, and the rasterizer fills a colour and a depth plane at supersampled size before
// averaging them down. Distance stays in world units through all these steps, with smaller meaning
// nearer. Triangles must be drawn before lines and dots, which test the depth plane but leave it
// unchanged.
Vector3 Normalized(Vector3 v) {
  const double length = std::sqrt(Dot(v, v));
  return length > 0 ? (1 / length) * v : v;
}
Vector3 RotateZ(Vector3 v, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {v.X * c - v.Y * s, v.X * s + v.Y * c, v.Z};
}

// The spin has to come before the tilt, since the tilt works on the spun Y. At TiltX 0 the view
// looks down the world z axis; at -90 world z becomes screen y and the spun Y becomes the
// distance. The last component is negated so that it grows away from the eye, as the depth test
// expects.
Vector3 Camera::View(Vector3 v) const {
  constexpr double toRadians = std::numbers::pi / 180;
  const Vector3 spun = RotateZ(v, SpinZ * toRadians);
  const double c = std::cos(TiltX * toRadians), s = std::sin(TiltX * toRadians);
  // Tilt about x; the eye looks down the view's -z axis, so a larger z is nearer.
  return {spun.X, spun.Y * c - spun.Z * s, -(spun.Y * s + spun.Z * c)};
}

// Lines and dots give only their centre points, so a projection's margin must also leave room for
// half the stroke width or the dot radius.
std::vector<Vector3> Scene::Vertices() const {
  std::vector<Vector3> all;
  for (const auto& t : triangles) all.insert(all.end(), {t.a, t.b, t.c});
  for (const auto& l : lines) all.insert(all.end(), {l.a, l.b});
  for (const auto& d : dots) all.push_back(d.at);
  return all;
}

Projection::Projection(const Camera& camera, const Scene& scene, int width, int height,
                       double margin)
    : camera_(camera) {
  double left = std::numeric_limits<double>::max(), right = -left;
  double bottom = left, top = -left;
  for (const Vector3& v : scene.Vertices()) {
    const Vector3 seen = camera_.View(v);
    left = std::min(left, seen.X);
    right = std::max(right, seen.X);
    bottom = std::min(bottom, seen.Y);
    top = std::max(top, seen.Y);
  }
  // The lower bound keeps the division finite when the vertices coincide along one axis; the other
  // axis then decides the scale through the minimum.
  const double spanX = std::max(right - left, 1e-9), spanY = std::max(top - bottom, 1e-9);
  scale_ = std::min((width - 2 * margin) / spanX, (height - 2 * margin) / spanY);
  // Centre the fitted box; picture y grows downward.
  offsetX_ = width / 2.0 - scale_ * (left + right) / 2;
  // The sign is opposite to offsetX_ because ToPicture subtracts y. With height 300, scale 50 and
  // y from -1 to 3 the offset is 200, so the box lands between rows 50 and 250.
  offsetY_ = height / 2.0 + scale_ * (bottom + top) / 2;
}

Vector3 Projection::ToPicture(Vector3 world) const {
  const Vector3 seen = camera_.View(world);
  return {offsetX_ + scale_ * seen.X, offsetY_ - scale_ * seen.Y, seen.Z};
}

QPointF Projection::ToPicturePoint(Vector3 world) const {
  const Vector3 p = ToPicture(world);
  return {p.X, p.Y};
}

namespace {

// Depth allowance for lines and dots lying on a surface.
constexpr double kDepthBias = 0.004;

// The supersampled colour and depth planes.
class Raster {
 public:
  Raster(int width, int height) : width_(width), height_(height) {
    const auto size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    depth_.assign(size, std::numeric_limits<double>::infinity());
    color_.assign(size, QColor());
  }

  void Triangle(Vector3 a, Vector3 b, Vector3 c, QColor color);
  // A round-capped segment of the given radius, tested against the surfaces' depth.
  void Capsule(Vector3 a, Vector3 b, double radius, QColor color);

  QImage Downsample(int factor, QColor background) const;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }
  // Sample columns and rows [first, last] covering low..high, clipped to the raster.
  static void Span(double low, double high, int limit, int& first, int& last) {
    first = std::max(0, static_cast<int>(std::floor(low)));
    last = std::min(limit - 1, static_cast<int>(std::ceil(high)));
  }

  int width_, height_;
  std::vector<double> depth_;
  std::vector<QColor> color_;  // invalid where nothing was drawn
};

void Raster::Triangle(Vector3 a, Vector3 b, Vector3 c, QColor color) {
  // Twice the signed area. Dividing by it makes the inside weights positive for either winding; a
  // triangle seen edge-on is skipped, as it would divide by almost zero.
  const double area = (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
  if (std::abs(area) < 1e-12) return;
  int x0, x1, y0, y1;
  Span(std::min({a.X, b.X, c.X}), std::max({a.X, b.X, c.X}), width_, x0, x1);
  Span(std::min({a.Y, b.Y, c.Y}), std::max({a.Y, b.Y, c.Y}), height_, y0, y1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      // Barycentric weights of the sample; all of one sign inside.
      const double wa = ((b.X - px) * (c.Y - py) - (b.Y - py) * (c.X - px)) / area;
      const double wb = ((c.X - px) * (a.Y - py) - (c.Y - py) * (a.X - px)) / area;
      const double wc = 1 - wa - wb;
      if (wa < 0 || wb < 0 || wc < 0) continue;
      const double z = wa * a.Z + wb * b.Z + wc * c.Z;
      const std::size_t i = Index(x, y);
      // On equal depth the triangle drawn first stays.
      if (z < depth_[i]) {
        depth_[i] = z;
        color_[i] = color;
      }
    }
  }
}

void Raster::Capsule(Vector3 a, Vector3 b, double radius, QColor color) {
  int x0, x1, y0, y1;
  Span(std::min(a.X, b.X) - radius, std::max(a.X, b.X) + radius, width_, x0, x1);
  Span(std::min(a.Y, b.Y) - radius, std::max(a.Y, b.Y) + radius, height_, y0, y1);
  const double dx = b.X - a.X, dy = b.Y - a.Y, length2 = dx * dx + dy * dy;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const double px = x + 0.5 - a.X, py = y + 0.5 - a.Y;
      // The nearest point of the segment, clamped to its ends, which rounds the caps. A segment of
      // zero length gives t = 0 and so a disc, which is how dots are drawn.
      const double t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0;
      const double ex = px - t * dx, ey = py - t * dy;
      if (ex * ex + ey * ey > radius * radius) continue;
      const std::size_t i = Index(x, y);
      // Depth is not stored, so among strokes the later one wins wherever the surfaces let both
      // through.
      if (a.Z + t * (b.Z - a.Z) <= depth_[i] + kDepthBias) color_[i] = color;
    }
  }
}

QImage Raster::Downsample(int factor, QColor background) const {
  const bool transparent = background.alpha() == 0;
  QImage out(width_ / factor, height_ / factor, QImage::Format_ARGB32);
  const double samples = factor * factor;
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) {
      double r = 0, g = 0, b = 0, covered = 0;
      for (int sy = 0; sy < factor; ++sy) {
        for (int sx = 0; sx < factor; ++sx) {
          QColor c = color_[Index(x * factor + sx, y * factor + sy)];
          if (c.isValid()) {
            ++covered;
          } else if (transparent) {
            continue;
          } else {
            c = background;
          }
          r += c.redF();
          g += c.greenF();
          b += c.blueF();
        }
      }
      // A transparent background averages the drawn samples only and keeps coverage as alpha.
      const double n = transparent ? std::max(covered, 1.0) : samples;
      const double alpha = transparent ? covered / samples : 1.0;
      out.setPixelColor(x, y,
                        QColor::fromRgbF(static_cast<float>(r / n), static_cast<float>(g / n),
                                         static_cast<float>(b / n), static_cast<float>(alpha)));
    }
  }
  return out;
}

// Z is left unscaled so that kDepthBias means the same at any supersampling.
Vector3 Scaled(Vector3 picture, int factor) {
  return {picture.X * factor, picture.Y * factor, picture.Z};
}

}  // namespace

QImage Rasterize(const Scene& scene, const Projection& projection, int width, int height,
                 QColor background, int supersampling) {
  Raster raster(width * supersampling, height * supersampling);
  const auto at = [&](Vector3 world) { return Scaled(projection.ToPicture(world), supersampling); };
  for (const auto& t : scene.triangles) raster.Triangle(at(t.a), at(t.b), at(t.c), t.color);
  for (const auto& l : scene.lines) {
    raster.Capsule(at(l.a), at(l.b), l.width * supersampling / 2, l.color);
  }
  for (const auto& d : scene.dots) {
    raster.Capsule(at(d.at), at(d.at), d.radius * supersampling, d.color);
  }
  return raster.Downsample(supersampling, background);
}

}  // namespace pictures
