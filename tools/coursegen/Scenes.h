// The scenes: the race scene (build index 2) with the race's components and their fields,
// and the small driving scene for tests.
#pragma once

#include "Builders.h"

namespace coursegen {

Json raceScene();
// The craft, a follow camera, a quit panel, one wall and a patch of water.
Json craftTestScene();

}  // namespace coursegen
