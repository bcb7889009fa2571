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
    // The handling's own numbers have ranges a helicopter can fly with: a climb rate of
    // 3e38 would throw it to y = 9e28 in a step.
    t.field(RW_MEMBER(MaxEngineForce))
        .field(RW_MEMBER(CurEngineForce))
        .runtime(RW_MEMBER(HeliBladesHitting))
        .field(RW_MEMBER(EngineOn))
        .field(RW_MEMBER(SpoolRate), FieldBounds{0, 100})
        .field(RW_MEMBER(MaxClimbRate), FieldBounds{0, 100})
        .field(RW_MEMBER(ClimbResponse), FieldBounds{0, 1000})
        .field(RW_MEMBER(MaxTilt), FieldBounds{0, 89})
        .field(RW_MEMBER(TiltStiffness), FieldBounds{0, 10000})
        .field(RW_MEMBER(TiltDamping), FieldBounds{0, 10000})
        .field(RW_MEMBER(MaxYawRate), FieldBounds{0, 50})
        .field(RW_MEMBER(YawResponse), FieldBounds{0, 1000})
        .field(RW_MEMBER(CollectiveAxis))
        .field(RW_MEMBER(PitchAxis))
        .field(RW_MEMBER(RollAxis))
        .field(RW_MEMBER(YawAxis))
        .field(RW_MEMBER(SpoolDownRate), FieldBounds{0, 100})
        .field(RW_MEMBER(HoldStiffness), FieldBounds{0, 100})
        .op(RW_MEMBER(RotateAround))
        .op(RW_MEMBER(StartEngine))
        .op(RW_MEMBER(StopEngine))
        .op(RW_MEMBER(ToggleEngine));
  });
}

}  // namespace rw
