// Lumo, the engine's own video-ad service: supported query, initialisation, readiness of the
// default placement and show with a result callback. Implementations: the offline test
// network (OfflineAds); a device build plugs in the service itself.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace rw::lumo {

enum class ShowResult : int32_t { Failed = 0, Skipped = 1, Finished = 2 };

class Service {
 public:
  virtual ~Service() = default;
  virtual bool isSupported() const = 0;
  virtual void initialize(const std::string& gameId, bool testMode) = 0;
  // Readiness of the service's default placement.
  virtual bool isReady() const = 0;
  // Plays the placement's video full screen; the callback hears the outcome exactly once.
  virtual void show(const std::string& placementId, std::function<void(ShowResult)> onResult) = 0;
};

// "failed", "skipped", "finished".
const char* showResultName(ShowResult result);

}  // namespace rw::lumo
