// SPDX-License-Identifier: GPL-3.0-or-later
// Where the short labels of the analysis arrows stand: each beside the tip it names, none
// over another and none beyond the view. Pixels of the viewport, y up from its lower-left
// corner, as GL draws them.
#pragma once

#include <QPointF>
#include <QRect>
#include <vector>

namespace view {

// A label to place: the tip it names, the direction on the screen it would rather stand in
// from the tip (a unit vector; the arrow's own), its size, and the arrow's head on the screen:
// how far back from the tip it reaches against that direction, and how far to its sides.
struct TLabelWish {
  QPointF Tip;
  QPointF Away;
  QSize Size;
  double HeadLength = 0;
  double HeadRadius = 0;
};

// The labels in the order given, the first placed first: each as close beyond its tip as it
// can stand inside area, gap pixels clear of the covered rectangles and of the labels placed
// before it and, where it can, of every arrow's head; turned about the tip away from its own
// direction, then farther out, and at last anywhere in the area nearest its tip. A label with no
// such place (an area too small for them all) gets an empty rectangle and is not shown.
std::vector<QRect> PlaceLabels(const std::vector<TLabelWish>& wishes, const QRect& area,
                               const std::vector<QRect>& covered, int gap);

}  // namespace view
