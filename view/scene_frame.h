// SPDX-License-Identifier: GPL-3.0-or-later
// What one frame of the 3D view needs besides the motion model, as one value: the view
// values the user changes, the viewport and projection they give, the draw style and the
// parts of the scene drawn.
#pragma once

#include <optional>

#include "view/analysis_arrows.h"

namespace view {

// A viewport in logical pixels of the view window, measured from its lower-left corner.
struct TViewport {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TViewport&, const TViewport&) = default;
};

// What the camera, the viewport and the projection of a frame are made from, named as the
// main window names its view values; compared whole by what keeps a picture of them.
struct TViewValues {
  float FSpinZ = 220;  // turn of the scene about its vertical z axis; degrees
  float FTiltX = -60;  // tilt of the scene about the screen's horizontal axis; degrees
  float FTurnY = 0;    // turn about the vertical axis against FSpinZ; degrees
  float FShiftX = 0;   // translation of the scene; scene units
  float FShiftY = 0;
  float FShiftZ = 0;
  float FovY = 50;               // vertical field of view; degrees (lowered to 10 at creation)
  int FViewWidth = 0;            // width of the viewport and of the projection's aspect; pixels
  int ClientHeight = 0;          // height of both, as the projection was last set; pixels
  std::optional<TViewport> Pan;  // a viewport moved by a drag, until the projection is set again
  friend bool operator==(const TViewValues&, const TViewValues&) = default;
};

// What a frame reads besides the model: the view values, the draw style and the parts of the
// scene drawn.
struct TSceneFrame : TViewValues {
  bool SilhouetteNext = true;  // the cones are filled (Enter draws them as outlines next)
  bool DrawPoints = true;      // trajectory entries as points
  bool DrawLines = true;       // trajectory entries 1 .. TrajCount() - 1 as a polyline
  TAnalysisArrows Arrows;      // arrows over the scene; none by default
};

}  // namespace view
