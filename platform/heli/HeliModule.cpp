#include "platform/heli/HeliModule.h"

#include "platform/core/TypeRegistry.h"
#include "platform/heli/HeliController.h"

namespace rw {

void registerHeliTypes() {
  RW_REGISTER_TYPE(HeliController, Behaviour, [](TypeBuilder<HeliController>& t) {
    t.field("MaxEngineForce", &HeliController::MaxEngineForce)
        .field("CurEngineForce", &HeliController::CurEngineForce)
        .runtime("HeliBladesHitting", &HeliController::HeliBladesHitting)
        .field("EngineOn", &HeliController::EngineOn)
        .field("SpoolRate", &HeliController::SpoolRate)
        .field("MaxClimbRate", &HeliController::MaxClimbRate)
        .field("ClimbResponse", &HeliController::ClimbResponse)
        .field("MaxTilt", &HeliController::MaxTilt)
        .field("TiltStiffness", &HeliController::TiltStiffness)
        .field("TiltDamping", &HeliController::TiltDamping)
        .field("MaxYawRate", &HeliController::MaxYawRate)
        .field("YawResponse", &HeliController::YawResponse)
        .field("CollectiveAxis", &HeliController::CollectiveAxis)
        .field("PitchAxis", &HeliController::PitchAxis)
        .field("RollAxis", &HeliController::RollAxis)
        .field("YawAxis", &HeliController::YawAxis)
        .op("RotateAround", &HeliController::RotateAround)
        .op("StartEngine", &HeliController::StartEngine)
        .op("StopEngine", &HeliController::StopEngine)
        .op("ToggleEngine", &HeliController::ToggleEngine);
  });
}

}  // namespace rw
