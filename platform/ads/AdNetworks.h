// AdNetworks: the three ad network clients a run of the game has, installed into the engine
// as a subsystem (the offline test networks, or the device's own clients). Gameplay code
// reaches them only through this interface; a run without ad networks simply has none.
#pragma once

#include <string_view>

#include "platform/ads/AdmobClient.h"
#include "platform/ads/LumoService.h"
#include "platform/ads/StartAppClient.h"

namespace rw {

class Engine;

class AdNetworks {
 public:
  virtual ~AdNetworks() = default;
  virtual admob::Client& admob() = 0;
  virtual startapp::Client& startapp() = 0;  // the StartApp client's single instance
  virtual lumo::Service& lumo() = 0;

  // The networks installed in the engine, or null.
  static AdNetworks* of(Engine& engine);
  // As of(), but says in the log (warning) that `what` is skipped when there are none.
  static AdNetworks* require(Engine& engine, std::string_view what);
};

}  // namespace rw
