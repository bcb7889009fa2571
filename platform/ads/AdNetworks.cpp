#include "platform/ads/AdNetworks.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rw {

AdNetworks* AdNetworks::of(Engine& engine) {
  // The networks are a subsystem; the cross-cast finds whichever implementation was installed.
  return engine.subsystem<AdNetworks>();
}

AdNetworks* AdNetworks::require(Engine& engine, std::string_view what) {
  AdNetworks* networks = of(engine);
  if (!networks) logWarning("No ad networks in this run: " + std::string(what) + " skipped");
  return networks;
}

}  // namespace rw
