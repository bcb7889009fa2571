#include "tests/scene/testkit/ScenarioProbe.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace rw::testkit {

int32_t ScenarioProbe::Created = 0;

void ScenarioProbe::onStart() {
  ++starts;
  ++Created;
}

void ScenarioProbe::onFrame() {
  Input& in = engine().input();
  if (in.getKeyDown(Key::Space)) ++spaceDowns;
  // W holds the probe moving forward at `speed`, so a key held for N frames shows as distance.
  if (in.getKey(Key::W))
    transform().translate(Vec3::forward() * speed * engine().deltaTime(), true);
  for (const Touch& t : in.touches()) {
    if (t.phase == TouchPhase::Began) ++touchesBegan;
    lastTouch = t.position;
  }
  lastAccel = in.acceleration();
}

void ScenarioProbe::Bump() { ++count; }
void ScenarioProbe::Add(int32_t n) { count += n; }
void ScenarioProbe::Rename(const std::string& text) { label = text; }
void ScenarioProbe::OnPointerDown() { ++pointerDowns; }
void ScenarioProbe::OnPointerUp() { ++pointerUps; }
void ScenarioProbe::Clicked() { ++clicks; }

void ScenarioProbe::Spawn() {
  if (!spawn) return;
  if (engine().instantiate(*spawn, transform().position() + offset, Quat::identity())) ++spawned;
}

void registerScenarioProbe() {
  RW_REGISTER_TYPE(ScenarioProbe, Behaviour, [](TypeBuilder<ScenarioProbe>& t) {
    t.field("speed", &ScenarioProbe::speed)
        .field("count", &ScenarioProbe::count)
        .field("armed", &ScenarioProbe::armed)
        .field("label", &ScenarioProbe::label)
        .field("offset", &ScenarioProbe::offset)
        .field("turn", &ScenarioProbe::turn)
        .field("tint", &ScenarioProbe::tint)
        .field("target", &ScenarioProbe::target)
        .field("partner", &ScenarioProbe::partner)
        .field("targets", &ScenarioProbe::targets)
        .field("steps", &ScenarioProbe::steps)
        .field("spawn", &ScenarioProbe::spawn)
        .field("sound", &ScenarioProbe::sound)
        .runtime("spaceDowns", &ScenarioProbe::spaceDowns)
        .runtime("touchesBegan", &ScenarioProbe::touchesBegan)
        .runtime("lastTouch", &ScenarioProbe::lastTouch)
        .runtime("lastAccel", &ScenarioProbe::lastAccel)
        .runtime("pointerDowns", &ScenarioProbe::pointerDowns)
        .runtime("pointerUps", &ScenarioProbe::pointerUps)
        .runtime("clicks", &ScenarioProbe::clicks)
        .runtime("spawned", &ScenarioProbe::spawned)
        .runtime("starts", &ScenarioProbe::starts)
        .op("Bump", &ScenarioProbe::Bump)
        .op("Add", &ScenarioProbe::Add)
        .op("Rename", &ScenarioProbe::Rename)
        .op("Spawn", &ScenarioProbe::Spawn)
        .op("OnPointerDown", &ScenarioProbe::OnPointerDown)
        .op("OnPointerUp", &ScenarioProbe::OnPointerUp)
        .op("Clicked", &ScenarioProbe::Clicked);
  });
  RW_REGISTER_TYPE(AbstractProbe, Behaviour, nullptr);
  TypeRegistry::global().addStatic("ScenarioProbe.Created", &ScenarioProbe::Created);
  AssetLibrary::setKindName(std::type_index(typeid(ProbeSound)), "probe sound");
}

}  // namespace rw::testkit
