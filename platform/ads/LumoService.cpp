/*
 * Turns a Lumo show result into lowercase text, with "unknown" for values outside the enum.
 */
#include "platform/ads/LumoService.h"

namespace rw::lumo {

const char* showResultName(ShowResult result) {
  switch (result) {
    case ShowResult::Failed: return "failed";
    case ShowResult::Skipped: return "skipped";
    case ShowResult::Finished: return "finished";
  }
  return "unknown";
}

}  // namespace rw::lumo
