// CraftMeshes: the player's jet ski and its rider. The craft comes in two separately
// paintable parts: `jetski_hull` (the paint's bands run along its sides) and
// `jetski_seat` (seat, console and handlebar, tinted by the paint's main colour).
// The craft's nose points along +Z and its waterline is y = 0.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"

namespace rw {

class CraftMeshes {
 public:
  // Null for names this module does not make.
  static std::shared_ptr<Mesh> make(const std::string& name);
  static std::vector<std::string> names();
  // Where the seat part samples the paint: a spot of the paint's main colour.
  static constexpr float kMainPaintU = 0.06f;
  static constexpr float kMainPaintV = 0.55f;
};

}  // namespace rw
