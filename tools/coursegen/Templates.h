// The templates the race copies in as it runs: the ring every pass places and the best
// run's ghost.
#pragma once

#include "Builders.h"

namespace coursegen {

Json ringTemplate();
Json ghostTemplate();

}  // namespace coursegen
