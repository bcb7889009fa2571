// The component types of the game online (their registration; see docs/architecture.md).
#pragma once

namespace rw {

void registerOnlineTypes();

}  // namespace rw
