// SoundArt: the game's sound effects, synthesized at 44.1 kHz mono: the click
// `Button`, the loopable engine and rotor hums (the game raises their pitch), the ring
// chime, the start-light beeps, the finish fanfare and failure jingle, and the
// air-combat shots, launches, explosions and hits.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace rw {

class SoundArt {
 public:
  // Null for names this module does not make.
  static std::shared_ptr<AudioClip> make(const std::string& name);
  static std::vector<std::string> names();
};

}  // namespace rw
