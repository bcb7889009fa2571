// The helicopter-and-props module's component types, for the type registry.
#pragma once

namespace rw {

// Registers the module's component types with their fields and operations, after those of
// the modules it builds on, so a test calls the one of the highest module it uses. Calling
// it again changes nothing.
void registerPropsTypes();

}  // namespace rw
