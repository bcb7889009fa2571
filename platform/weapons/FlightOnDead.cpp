/*
 * Supplies the do-nothing default that a subclass's OnDead can fall back on.
 */
#include "platform/weapons/FlightOnDead.h"

namespace rw {

void FlightOnDead::OnDead(SceneObject*) {}

}  // namespace rw
