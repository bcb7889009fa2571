// LineDrawer: a polyline with a width and colour, e.g. a tracer or a laser beam.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rw {

class LineDrawer : public Component {
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;  // false: positions are in the object's own frame
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();

  int positionCount() const { return static_cast<int>(positions.size()); }
  void setPositionCount(int n) { positions.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
  // Ignored outside 0..positionCount()-1.
  void setPosition(int i, Vec3 p) {
    if (i >= 0 && i < positionCount()) positions[static_cast<size_t>(i)] = p;
  }
};

}  // namespace rw
