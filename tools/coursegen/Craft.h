// The craft and what rides with it: the craft's hierarchy with the race's components on
// it, the race camera that follows it, and the pool of spray its water comes from.
#pragma once

#include "Builders.h"

namespace coursegen {

// The craft with `controls` as the fields of its JetSkiControls.
Json craftHierarchy(Json controls);
// The race camera, clearing to the sky colour `sky`.
Json followCamera(Json sky);
Json spray();

}  // namespace coursegen
