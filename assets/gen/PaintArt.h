// PaintArt: the craft's paints `paint0`..`paint9` (256 x 256), the same list in the
// garage and the race. A paint is laid out for the hull's uvs: u runs from the stern
// (0) to the bow (1), v from the keel (0) to the deck's centre line (1): a dark bottom,
// pinstripes, the patterned side and a lighter deck. The seat part samples the main
// colour near the stern. Also the ring's stripes `ring_stripes`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace rw {

class PaintArt {
 public:
  static constexpr int kPaintCount = 10;
  static constexpr int kSize = 256;
  // Null for names this module does not make.
  static std::shared_ptr<Texture> make(const std::string& name);
  static std::vector<std::string> names();
  // The paint's display name for the garage ("Lagoon", ...); empty for others.
  static std::string title(int index);
};

}  // namespace rw
