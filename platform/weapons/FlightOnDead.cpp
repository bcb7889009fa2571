#include "platform/weapons/FlightOnDead.h"

#include "platform/core/TypeRegistry.h"

namespace rw {

void FlightOnDead::OnDead(SceneObject*) {}

}  // namespace rw

using namespace rw;
RW_REGISTER_TYPE(FlightOnDead, Behaviour,
                 [](TypeBuilder<FlightOnDead>& t) { t.op("OnDead", &FlightOnDead::OnDead); })
