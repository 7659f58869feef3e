#include "view/scene_drawing.h"

#include <cmath>
#include <cstdint>

namespace view {
namespace {

using melovir::Extended;

// Parts of the scene with their fixed sizes.
constexpr GLfloat kAxisLineWidth = 5;
constexpr GLfloat kTrajectoryPointSize = 5;
constexpr GLfloat kTrajectoryLineWidth = 1;
constexpr GLint kConeSlices = 50;
constexpr GLint kConeStacks = 10;
constexpr GLfloat kArrowSpread = 0.03f;

// Axis length: 1.3 times the larger of the fixed cone's radius and height (the height
// when they are equal), so that the axes stick out of the fixed cone.
float AxisLength(const melovir::MotionModel& m) {
  const Extended base = m.FixedRadius > m.FixedHeight ? m.DrawFixedRadius : m.DrawFixedHeight;
  return static_cast<float>(1.3L * base);
}

// The three axes from the origin, each with a two-stroke arrowhead at its end.
void DrawAxes(float a) {
  const float b = static_cast<float>(a - 0.07L * a);
  const float s = kArrowSpread;
  glBegin(GL_LINES);
  glColor3f(1, 1, 0);
  glVertex3s(0, 0, 0);
  glVertex3f(a, 0, 0);
  glVertex3f(a, 0, 0);
  glVertex3f(b, s, 0);
  glVertex3f(b, -s, 0);
  glVertex3f(a, 0, 0);
  glColor3f(1, 0, 0);
  glVertex3s(0, 0, 0);
  glVertex3f(0, a, 0);
  glVertex3f(0, a, 0);
  glVertex3f(s, b, 0);
  glVertex3f(0, a, 0);
  glVertex3f(-s, b, 0);
  glColor3f(0, 0, 1);
  glVertex3s(0, 0, 0);
  glVertex3f(0, 0, a);
  glVertex3f(0, 0, a);
  glVertex3f(s, 0, b);
  glVertex3f(0, 0, a);
  glVertex3f(-s, 0, b);
  glEnd();
}

// Trajectory entries first .. TrajCount() - 1 as vertices of the current primitive.
void SendTrajectory(const melovir::MotionModel& m, std::size_t first) {
  const auto& entries = m.Trajectory.Entries;
  for (std::size_t k = first; k < entries.size(); ++k)
    glVertex3f(entries[k].X, entries[k].Y, entries[k].Z);
}

void DrawTrajectoryPoints(const melovir::MotionModel& m) {
  glColor3f(1, 0, 0);
  glPointSize(kTrajectoryPointSize);
  glEnable(GL_POINT_SMOOTH);
  glBegin(GL_POINTS);
  SendTrajectory(m, 0);
  glEnd();
}

// Entry 0 is the start marker, not part of the path.
void DrawTrajectoryLines(const melovir::MotionModel& m) {
  glColor3f(1, 0, 0);
  glLineWidth(kTrajectoryLineWidth);
  glEnable(GL_LINE_SMOOTH);
  glBegin(GL_LINE_STRIP);
  SendTrajectory(m, 1);
  glEnd();
}

void DrawFixedCone(const melovir::MotionModel& m, GLUquadric* quadric) {
  glPushMatrix();
  glColor3fv(kFixedConeColor);
  gluCylinder(quadric, m.DrawFixedRadius, 0, m.DrawFixedHeight, kConeSlices, kConeStacks);
  glPopMatrix();
}

}  // namespace

void DrawScene(const melovir::MotionModel& model, const TSceneValues& values, GLUquadric* quadric) {
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Camera: turn about the scene's vertical axis, tilt, shift.
  glPushMatrix();
  glTranslatef(values.ShiftX, values.ShiftY, values.ShiftZ);
  glRotatef(values.TiltX, 1, 0, 0);
  glRotatef(values.SpinZ, 0, 0, 1);
  glRotatef(-values.TurnY, 0, 0, 1);

  glLineWidth(kAxisLineWidth);
  DrawAxes(AxisLength(model));
  if (values.DrawPoints) DrawTrajectoryPoints(model);
  if (values.DrawLines) DrawTrajectoryLines(model);
  DrawFixedCone(model, quadric);
  DrawMovingCone(model, quadric);
  DrawAnalysisArrows(model, values.Arrows);
  glPopMatrix();
}

// The apex of the moving cone lands on the common apex for every spin and precession:
// precession about the vertical, the base centre placed, the axis tilted, the spin.
void DrawMovingCone(const melovir::MotionModel& m, GLUquadric* quadric) {
  glPushMatrix();
  glEnable(GL_DEPTH_TEST);
  glPushMatrix();
  glRotatef(static_cast<float>(m.PsiDeg), 0, 0, 1);
  const Extended theta = m.AxisAngleDeg * melovir::Pi / 180;
  glTranslatef(static_cast<float>(-std::sin(theta) * m.ConeHeight / m.DrawScale), 0,
               static_cast<float>(m.DrawFixedHeight - std::cos(theta) * m.DrawConeHeight));
  glRotatef(m.AxisAngleDeg, 0, 1, 0);
  glRotatef(m.FiDeg, 0, 0, 1);

  // Apex line, in whichever line width the frame left current.
  glBegin(GL_LINES);
  glColor3f(1, 0, 0);
  glVertex3f(0, 0, m.DrawConeHeight);
  const Extended scale = m.DrawScale;
  glVertex3f(static_cast<float>(m.PointX / scale), static_cast<float>(m.PointY / scale),
             static_cast<float>(m.PointZ / scale));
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
