#include "platform/heli/HeliModule.h"

#include "platform/core/CoreModule.h"
#include "platform/core/TypeBuilder.h"
#include "platform/heli/HeliController.h"
#include "platform/physics/PhysicsModule.h"

namespace rw {

void registerHeliTypes() {
  // The modules this one builds on come first.
  registerCoreTypes();
  registerPhysicsTypes();

  RW_REGISTER_TYPE(HeliController, Behaviour, [](TypeBuilder<HeliController>& t) {
    t.field(RW_MEMBER(MaxEngineForce))
        .field(RW_MEMBER(CurEngineForce))
        .runtime(RW_MEMBER(HeliBladesHitting))
        .field(RW_MEMBER(EngineOn))
        .field(RW_MEMBER(SpoolRate))
        .field(RW_MEMBER(MaxClimbRate))
        .field(RW_MEMBER(ClimbResponse))
        .field(RW_MEMBER(MaxTilt))
        .field(RW_MEMBER(TiltStiffness))
        .field(RW_MEMBER(TiltDamping))
        .field(RW_MEMBER(MaxYawRate))
        .field(RW_MEMBER(YawResponse))
        .field(RW_MEMBER(CollectiveAxis))
        .field(RW_MEMBER(PitchAxis))
        .field(RW_MEMBER(RollAxis))
        .field(RW_MEMBER(YawAxis))
        .field(RW_MEMBER(SpoolDownRate))
        .field(RW_MEMBER(HoldStiffness))
        .op(RW_MEMBER(RotateAround))
        .op(RW_MEMBER(StartEngine))
        .op(RW_MEMBER(StopEngine))
        .op(RW_MEMBER(ToggleEngine));
  });
}

}  // namespace rw
