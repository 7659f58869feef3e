// SPDX-License-Identifier: GPL-3.0-or-later
// A small depth-buffered rasterizer for the program's still pictures: flat triangles, round
// lines and dots, drawn supersampled and averaged down, so the pictures need no GL context.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <vector>

#include "model/vector3.h"

namespace pictures {

using melovir::Vector3;

// v at length 1 (the zero vector as it is).
Vector3 Normalized(Vector3 v);
// Turns v by the angle (radians) about the z axis, counter-clockwise seen from +z.
Vector3 RotateZ(Vector3 v, double angle);

// An orthographic camera: the scene is turned by SpinZ about its vertical axis, then tilted
// by TiltX about the screen's horizontal axis (the order of the program's own view), then
// scaled and moved so that a given box of the screen plane fills the picture.
struct Camera {
  double SpinZ = 0;  // degrees
  double TiltX = 0;  // degrees
  // Screen-plane position of v (x right, y up) and its distance from the eye (larger = farther).
  Vector3 View(Vector3 v) const;
};

// Everything the picture shows, in world coordinates, before rasterizing.
struct Scene {
  struct Triangle {
    Vector3 a, b, c;
    QColor color;
  };
  struct Line {
    Vector3 a, b;
    double width;  // output pixels
    QColor color;
  };
  struct Dot {
    Vector3 at;
    double radius;  // output pixels
    QColor color;
  };
  std::vector<Triangle> triangles;
  std::vector<Line> lines;
  std::vector<Dot> dots;

  // Every vertex the scene holds, for fitting the picture.
  std::vector<Vector3> Vertices() const;
};

// Where world points land in the output picture.
class Projection {
 public:
  // Fits the vertices of scene, seen by camera, into a width x height picture with margin
  // pixels free on every side, keeping the proportions.
  Projection(const Camera& camera, const Scene& scene, int width, int height, double margin);
  // Output-pixel position and eye distance of a world point.
  Vector3 ToPicture(Vector3 world) const;
  QPointF ToPicturePoint(Vector3 world) const;

 private:
  Camera camera_;
  double scale_ = 1;
  double offsetX_ = 0, offsetY_ = 0;
};

// Rasterizes a scene. The result has the background colour where nothing was drawn; with a
// transparent background, coverage shows in the alpha channel.
QImage Rasterize(const Scene& scene, const Projection& projection, int width, int height,
                 QColor background, int supersampling);

}  // namespace pictures
