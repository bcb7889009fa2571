#include "race/RaceState.h"

#include "platform/core/TypeRegistry.h"

namespace rw {

int32_t MenuManagerState::CurrentLevel = 0;
int32_t MenuManagerState::CurrentRings = 0;
int32_t HurdleContState::Temp = 0;

namespace {
const bool registered = [] {
  auto& r = TypeRegistry::global();
  r.addStatic("MenuManager.CurrentLevel", &MenuManagerState::CurrentLevel);
  r.addStatic("MenuManager.CurrentRings", &MenuManagerState::CurrentRings);
  r.addStatic("HurdleCont.Temp", &HurdleContState::Temp);
  return true;
}();
}  // namespace

}  // namespace rw
