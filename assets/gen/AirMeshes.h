// AirMeshes: the air-combat and helicopter worlds: fighters (nose along +Z, about
// 10 m span and 9 m long), a hilly terrain tile, the airport's runway, hangar and tower,
// missiles, bullets, the explosion ball, the helicopter's body and rotors, and physics
// props (crates, barrels).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"

namespace rw {

class AirMeshes {
 public:
  // Null for names this module does not make.
  static std::shared_ptr<Mesh> make(const std::string& name);
  static std::vector<std::string> names();
};

}  // namespace rw
