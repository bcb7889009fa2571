// CourseMeshes: everything on and around the race's water: the ring, the finish gate,
// islands, rocks, buoys, boundary walls and fences, the water itself, the start-light
// lamp, the garage's turntable and palm trees. Sizes match the race's colliders (a ring
// opening of about 5.6 m for its 8 x 6 m trigger, a gate 16 m wide); y = 0 is the water.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"

namespace rw {

class CourseMeshes {
 public:
  // Null for names this module does not make.
  static std::shared_ptr<Mesh> make(const std::string& name);
  static std::vector<std::string> names();
};

}  // namespace rw
