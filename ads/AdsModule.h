// The ad module's component types, for the type registry.
#pragma once

namespace rw {

// Registers the module's component types with their fields and operations. The program and
// each test call it after the modules below it; calling it again changes nothing.
void registerAdsTypes();

}  // namespace rw
