/*
 * Supplies the empty default handler that overrides can chain to.
 */
#include "platform/weapons/FlightOnDead.h"

#include "platform/core/TypeRegistry.h"

namespace rw {

void FlightOnDead::OnDead(SceneObject*) {}

}  // namespace rw
