// SPDX-License-Identifier: GPL-3.0-or-later
// The floor that the main window's cost is measured against: a bare Qt window with a
// panel on either side and, between them, a native OpenGL window with a 24-bit depth
// buffer that draws the two cones on a 100 ms timer, as the animation does. It shows no
// controls, no axes, no trajectory and no results. Opens maximized; runs until closed.
#include <GL/glu.h>

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QOpenGLContext>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

class ConeWindow : public QWindow {
 public:
  ConeWindow() {
    setSurfaceType(QSurface::OpenGLSurface);
    QSurfaceFormat format;
    format.setDepthBufferSize(24);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    setFormat(format);
    create();
    context_.setFormat(format);
    context_.create();
    context_.makeCurrent(this);
    quadric_ = gluNewQuadric();
    glEnable(GL_DEPTH_TEST);
  }

  // One frame: the fixed cone, and the moving cone turned a little further about it.
  void Draw() {
    if (!isExposed() || !context_.makeCurrent(this)) return;
    const qreal ratio = devicePixelRatio();
    glViewport(0, 0, qRound(width() * ratio), qRound(height() * ratio));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(10, double(width()) / height(), 1, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -8);
    glRotatef(-60, 1, 0, 0);
    glRotatef(220, 0, 0, 1);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(0.19f, 0.43f, 0.55f);
    gluCylinder(quadric_, 0.342, 0, 0.408, 50, 10);
    precession_ += 2;
    glRotatef(precession_, 0, 0, 1);
    glTranslatef(-0.433f, 0, 0.158f);
    glRotatef(60, 0, 1, 0);
    glColor3f(0.656f, 0.75f, 0.8f);
    gluCylinder(quadric_, 0.182, 0, 0.5, 50, 10);
    context_.swapBuffers(this);
  }

 private:
  QOpenGLContext context_;
  GLUquadric* quadric_ = nullptr;
  float precession_ = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("floor"));
  auto* layout = new QHBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* left = new QGroupBox(QStringLiteral("Настройка"));
  left->setFixedWidth(249);
  auto* right = new QGroupBox(QStringLiteral("Управление и результаты"));
  right->setFixedWidth(166);
  auto* cones = new ConeWindow;
  layout->addWidget(left);
  layout->addWidget(QWidget::createWindowContainer(cones), 1);
  layout->addWidget(right);
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [cones] { cones->Draw(); });
  timer.start(100);
  // The main window's laid-out place and size, menu bar included; a window manager
  // maximizes both alike.
  window.setGeometry(20, 20, 972, 703);
  window.showMaximized();
  return application.exec();
}
