#pragma once

#include "platform/physics/Collider.h"

namespace rw {

// A box of `size` (full extents, local units) around `center`.
class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};

  Vec3 sizeValue() const { return size; }
  void setSize(Vec3 s);
};

}  // namespace rw
