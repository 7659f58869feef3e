// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/scene_drawing.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "view/window_projection.h"

namespace view {
namespace {

// Parts of the scene with their fixed sizes.
constexpr GLfloat kAxisLineWidth = 5;
constexpr GLfloat kTrajectoryPointSize = 5;
constexpr GLfloat kTrajectoryLineWidth = 1;
constexpr GLint kConeSlices = 50;
constexpr GLint kConeStacks = 10;

// The three axes from the origin, each with a two-stroke arrowhead at its end.
void DrawAxes(const melovir::MotionModel& m) {
  glBegin(GL_LINES);
  for (const TAxisStroke& stroke : AxisStrokes(m)) {
    glColor3fv(*stroke.Color);
    glVertex3fv(stroke.From.data());
    glVertex3fv(stroke.To.data());
  }
  glEnd();
}

const melovir::TPoint3& Entry(const melovir::MotionModel& m, std::int64_t k) {
  return m.Trajectory.Entries[static_cast<std::size_t>(k)];
}

void Vertex(const melovir::TPoint3& p) { glVertex3f(p.X, p.Y, p.Z); }

// Trajectory entries first .. TrajCount() - 1 as vertices of the current primitive.
void SendTrajectory(const melovir::MotionModel& m, std::int64_t first) {
  for (std::int64_t k = first, count = m.TrajCount(); k < count; ++k) Vertex(Entry(m, k));
}

void BeginPoints(int pixelScale) {
  glColor3fv(kTrajectoryColor);
  glPointSize(kTrajectoryPointSize * static_cast<GLfloat>(pixelScale));
  glEnable(GL_POINT_SMOOTH);
  glBegin(GL_POINTS);
}

void BeginLines(int pixelScale, GLenum mode) {
  glColor3fv(kTrajectoryColor);
  glLineWidth(kTrajectoryLineWidth * static_cast<GLfloat>(pixelScale));
  glEnable(GL_LINE_SMOOTH);
  glBegin(mode);
}

// Entries from first on as points, and as a polyline from entry first - 1 on, but never
// from entry 0, the start marker, which is not part of the path. From first 0 that is the
// whole path.
void DrawTrajectoryFrom(const melovir::MotionModel& m, const TSceneFrame& frame, std::int64_t first,
                        int pixelScale) {
  if (frame.DrawPoints) {
    BeginPoints(pixelScale);
    SendTrajectory(m, first);
    glEnd();
  }
  if (frame.DrawLines) {
    BeginLines(pixelScale, GL_LINE_STRIP);
    SendTrajectory(m, std::max<std::int64_t>(first - 1, 1));
    glEnd();
  }
}

// Of the path's count entries, every stride-th point from entry 0 on and the segment that
// ends at every stride-th entry, as separate lines; stride = ceil(count / kWholePathEntries).
void DrawPreviewTrajectory(const melovir::MotionModel& m, const TSceneFrame& frame,
                           int pixelScale) {
  const std::int64_t count = m.TrajCount();
  const std::int64_t stride = (count + kWholePathEntries - 1) / kWholePathEntries;
  if (frame.DrawPoints) {
    BeginPoints(pixelScale);
    for (std::int64_t k = 0; k < count; k += stride) Vertex(Entry(m, k));
    glEnd();
  }
  if (frame.DrawLines) {
    BeginLines(pixelScale, GL_LINES);
    // The polyline starts at entry 1: its first segment ends at entry 2.
    for (std::int64_t k = stride; k < count; k += stride) {
      if (k < 2) continue;
      Vertex(Entry(m, k - 1));
      Vertex(Entry(m, k));
    }
    glEnd();
  }
}

// The backdrop cleared and the axes drawn, inside the camera, which is left pushed.
void BeginBackdrop(const melovir::MotionModel& m, const TSceneFrame& frame, int pixelScale) {
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  PushCamera(frame);
  glLineWidth(kAxisLineWidth * static_cast<GLfloat>(pixelScale));
  DrawAxes(m);
}

void DrawFixedCone(const melovir::MotionModel& m, GLUquadric* quadric) {
  glPushMatrix();
  glColor3fv(kFixedConeColor);
  gluCylinder(quadric, m.DrawFixedRadius, 0, m.DrawFixedHeight, kConeSlices, kConeStacks);
  glPopMatrix();
}

// The line width and smoothing that drawing the trajectory leaves current, which the apex
// line and the outlined cones are drawn with, also after a frame that sent no entry.
void LeaveTrajectoryState(const TSceneFrame& frame, int pixelScale) {
  const GLfloat width = frame.DrawLines ? kTrajectoryLineWidth : kAxisLineWidth;
  glLineWidth(width * static_cast<GLfloat>(pixelScale));
  if (frame.DrawLines) glEnable(GL_LINE_SMOOTH);
}

}  // namespace

void PushCamera(const TSceneFrame& frame) {
  glPushMatrix();
  glTranslatef(frame.FShiftX, frame.FShiftY, frame.FShiftZ);
  glRotatef(frame.FTiltX, 1, 0, 0);
  glRotatef(frame.FSpinZ, 0, 0, 1);
  glRotatef(-frame.FTurnY, 0, 0, 1);
}

TViewport Viewport(const TSceneFrame& frame) {
  return frame.Pan.value_or(TViewport{0, 0, frame.FViewWidth, frame.ClientHeight});
}

void SetView(const TSceneFrame& frame, double ratio, int pixelScale) {
  const TViewport v = Viewport(frame);
  glViewport(qRound(v.X * ratio) * pixelScale, qRound(v.Y * ratio) * pixelScale,
             qRound(v.Width * ratio) * pixelScale, qRound(v.Height * ratio) * pixelScale);
  SetProjection(frame.FovY, static_cast<double>(frame.FViewWidth) / frame.ClientHeight);
}

void DrawFrame(const melovir::MotionModel& model, const TSceneFrame& frame, GLUquadric* quadric,
               double ratio, int pixelScale, TLongPath longPath) {
  SetView(frame, ratio, pixelScale);
  DrawScene(model, frame, quadric, pixelScale, kWholePathEntries, longPath);
}

void DrawScene(const melovir::MotionModel& model, const TSceneFrame& frame, GLUquadric* quadric,
               int pixelScale, std::int64_t wholePathEntries, TLongPath longPath) {
  DrawBackdrop(model, frame, pixelScale, wholePathEntries, longPath);
  DrawBodies(model, frame, quadric, pixelScale);
}

void DrawBackdrop(const melovir::MotionModel& model, const TSceneFrame& frame, int pixelScale,
                  std::int64_t wholePathEntries, TLongPath longPath) {
  if (model.TrajCount() > wholePathEntries && longPath == TLongPath::Reduced) {
    constexpr auto kAll = std::numeric_limits<std::int64_t>::max();
    TPathChoice choice = StartPathChoice(model, frame, pixelScale);
    choice.Advance(model.Trajectory.Entries, kAll);
    BeginChosenBackdrop(model, frame, pixelScale);
    SendChosen(model, frame, choice, 0, kAll, pixelScale);
    return;
  }
  BeginBackdrop(model, frame, pixelScale);
  if (model.TrajCount() <= wholePathEntries) {
    DrawTrajectoryFrom(model, frame, 0, pixelScale);
  } else {
    DrawPreviewTrajectory(model, frame, pixelScale);
  }
  glPopMatrix();
}

TPathChoice StartPathChoice(const melovir::MotionModel& model, const TSceneFrame& frame,
                            int pixelScale) {
  PushCamera(frame);
  const TWindowProjection project;
  glPopMatrix();
  const auto scale = static_cast<double>(pixelScale);
  return TPathChoice(project, model.TrajCount(), frame.DrawPoints, frame.DrawLines,
                     kTrajectoryPointSize * scale, kTrajectoryLineWidth * scale);
}

void BeginChosenBackdrop(const melovir::MotionModel& model, const TSceneFrame& frame,
                         int pixelScale) {
  BeginBackdrop(model, frame, pixelScale);
  glPopMatrix();
}

std::int64_t SendChosen(const melovir::MotionModel& model, const TSceneFrame& frame,
                        const TPathChoice& choice, std::int64_t from, std::int64_t most,
                        int pixelScale) {
  const std::vector<std::int32_t>& points = choice.Points();
  const std::vector<std::int32_t>& ends = choice.SegmentEnds();
  const auto pointCount = static_cast<std::int64_t>(points.size());
  const std::int64_t all = choice.Primitives();
  const std::int64_t end = most < all - from ? from + most : all;
  const auto at = [](const std::vector<std::int32_t>& v, std::int64_t k) {
    return v[static_cast<std::size_t>(k)];
  };
  PushCamera(frame);
  // Each block is begun where a piece reaches into it, an empty one where a piece reaches its
  // place, so that the GL state it sets is set as in one piece.
  if (choice.SendsPoints() && (from < pointCount || (points.empty() && from == 0))) {
    BeginPoints(pixelScale);
    for (std::int64_t k = from; k < std::min(end, pointCount); ++k) {
      Vertex(Entry(model, at(points, k)));
    }
    glEnd();
  }
  if (choice.SendsLines() && (end > pointCount || (ends.empty() && end == all))) {
    BeginLines(pixelScale, GL_LINES);
    for (std::int64_t k = std::max(from, pointCount); k < end; ++k) {
      const std::int32_t last = at(ends, k - pointCount);
      Vertex(Entry(model, last - 1));
      Vertex(Entry(model, last));
    }
    glEnd();
  }
  glPopMatrix();
  return end;
}

void DrawTrajectorySince(const melovir::MotionModel& model, const TSceneFrame& frame,
                         std::int64_t first, int pixelScale) {
  if (first >= model.TrajCount()) return;
  PushCamera(frame);
  DrawTrajectoryFrom(model, frame, first, pixelScale);
  glPopMatrix();
}

void DrawBodies(const melovir::MotionModel& model, const TSceneFrame& frame, GLUquadric* quadric,
                int pixelScale) {
  LeaveTrajectoryState(frame, pixelScale);
  gluQuadricDrawStyle(quadric, frame.SilhouetteNext ? GLU_FILL : GLU_SILHOUETTE);
  PushCamera(frame);
  DrawFixedCone(model, quadric);
  DrawMovingCone(model, quadric);
  DrawAnalysisArrows(model, frame.Arrows, pixelScale);
  glPopMatrix();
}

// The apex of the moving cone lands on the common apex for every spin and precession:
// precession about the vertical, the base centre placed, the axis tilted, the spin.
void DrawMovingCone(const melovir::MotionModel& m, GLUquadric* quadric) {
  glPushMatrix();
  glEnable(GL_DEPTH_TEST);
  glPushMatrix();
  const TMovingConePlacement placement = MovingConePlacement(m);
  glRotatef(placement.PsiDeg, 0, 0, 1);
  glTranslatef(placement.Shift[0], placement.Shift[1], placement.Shift[2]);
  glRotatef(placement.TiltDeg, 0, 1, 0);
  glRotatef(placement.FiDeg, 0, 0, 1);

  // Apex line, in whichever line width the frame left current.
  glBegin(GL_LINES);
  glColor3fv(kTrajectoryColor);
  for (const auto& end : ApexLine(m)) glVertex3fv(end.data());
  glEnd();

  glColor3fv(kMovingConeColor);
  gluCylinder(quadric, m.DrawBaseRadius, 0, m.DrawConeHeight, kConeSlices, kConeStacks);
  glPopMatrix();
  glPopMatrix();
}

void SetProjection(float fovY, double aspect) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(fovY, aspect, 1.0, 10.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0, 0, -8);
}

}  // namespace view
