// MusicArt: the two music loops, `menu_music` (an easy-going island groove, 8 bars at
// 100 beats a minute, C major) and `race_music` (a driving 8 bars at 132, A minor):
// chords, bass, drums and a melody picked from a fixed seed. Notes still ringing at the
// end are folded onto the start, so each loop repeats without a seam.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace rw {

class MusicArt {
 public:
  // Null for names this module does not make.
  static std::shared_ptr<AudioClip> make(const std::string& name);
  static std::vector<std::string> names();
};

}  // namespace rw
