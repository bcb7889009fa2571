/*
 * Gives the shared static integers their single definitions, which linking needs.
 */
#include "race/RaceState.h"

namespace rw {

int32_t MenuManagerState::CurrentLevel = 0;
int32_t MenuManagerState::CurrentRings = 0;
int32_t HurdleContState::RingsPassed = 0;

}  // namespace rw
