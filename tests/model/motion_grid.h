// SPDX-License-Identifier: GPL-3.0-or-later
// The grid over which the model's kinematics are checked: spin laws, cone shapes, points
// of the surface from the apex to beyond the base, and times.
#pragma once

#include <string>
#include <vector>

#include "model/motion_model.h"

namespace melovir {

struct GridCase {
  std::string name;
  MotionModel model;  // evaluated at its time, with its surface point
};

inline std::vector<GridCase> MotionGrid() {
  std::vector<GridCase> cases;
  for (double n : {1.0, 1.7, 2.0, 3.0}) {
    for (double alpha : {8.0, 20.0, 35.0}) {
      for (double beta : {25.0, 50.0, 70.0}) {
        for (double percent : {0.0, 40.0, 100.0, 130.0}) {
          for (double t : {0.3, 1.1, 2.9}) {
            MotionModel m;
            SetDefaults(m);
            CreateTrajectory(m);
            SetHalfAngle(m, alpha);
            SetSlope(m, beta);
            PlaceSurfacePoint(m, percent);
            m.PowerN = n;
            m.CoefA = 0.7;
            m.CoefB = -1.3;
            EvaluateMotionAt(m, t);
            cases.push_back({"n " + std::to_string(n) + ", alpha " + std::to_string(alpha) +
                                 ", beta " + std::to_string(beta) + ", percent " +
                                 std::to_string(percent) + ", t " + std::to_string(t),
                             m});
          }
        }
      }
    }
  }
  return cases;
}

}  // namespace melovir
