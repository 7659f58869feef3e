// SPDX-License-Identifier: GPL-3.0-or-later
// The view window the picture tests draw into: shown, exposed, its context current, the
// viewport over all of it and the projection of the main window with the given field.
#pragma once

#include <QTest>
#include <memory>

#include "view/scene_drawing.h"
#include "view/scene_view.h"

inline void ShowView(std::unique_ptr<view::TSceneView>& view, int size, float fovY) {
  view = std::make_unique<view::TSceneView>();
  view->resize(size, size);
  view->show();
  QVERIFY(QTest::qWaitForWindowExposed(view.get()));
  QVERIFY(view->CreateContext());
  const qreal ratio = view->devicePixelRatio();
  glViewport(0, 0, qRound(size * ratio), qRound(size * ratio));
  view::SetProjection(fovY, 1.0);
}
