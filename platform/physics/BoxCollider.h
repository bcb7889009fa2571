#pragma once

#include "platform/physics/Collider.h"

namespace rw {

// A box of `size` (full extents, local units) around `center`.
class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
};

}  // namespace rw
