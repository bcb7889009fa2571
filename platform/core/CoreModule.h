// The core module's component types, for the type registry.
#pragma once

namespace rw {

// Registers the module's component types with their fields and operations. Every other
// module's registration calls it first; calling it again changes nothing.
void registerCoreTypes();

}  // namespace rw
