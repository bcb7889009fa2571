// MedalArt: the time trial's medals as the player sees them, one picture each: bronze,
// silver, gold and wake, and the empty place of a medal not won. The four are told apart
// by their outline as well as their colour (a plain disc, a beaded one, a rosette, a swirl
// of wave crests), so they read at a glance at the size of a level button's corner and to a
// player who does not see their colours. Names and sizes are listed in docs/assets.md.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace rw {

class MedalArt {
 public:
  static constexpr int kSize = 128;
  // Null for names this module does not make.
  static std::shared_ptr<Texture> make(const std::string& name);
  static std::vector<std::string> names();
};

}  // namespace rw
