#include "race/RaceStart.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "race/JetSkiControls.h"
#include "race/SharedControls.h"

namespace rw {

namespace {
constexpr size_t kLightCount = 4;
}  // namespace

void RaceStart::begin() {
  race_.LightsCheck = true;
  race_.HintsInt = 0;
  race_.engine().setTimeScale(1);
  SceneObject* firstCard = itemAt(race_.Hints, 0);
  if (!race_.StartGame && race_.course().level() == 0 && firstCard && !firstCard->activeSelf())
    firstCard->setActive(true);
  race_.StartGame = false;
}

bool RaceStart::released() const { return race_.StartGame; }

const std::vector<Ref<SceneObject>>& RaceStart::lights() const { return race_.Lights; }

// Only the first course has hint cards; a race scene loaded as a file of its own (not the
// race's build index) has none to wait for.
bool RaceStart::gateOpen() const {
  return race_.course().level() != 0 || race_.StartGame ||
         race_.engine().activeSceneIndex() != scenes::Race ||
         race_.HintsInt >= static_cast<int32_t>(race_.Hints.size());
}

void RaceStart::update() {
  if (!gateOpen()) {
    turnHintCard();
    return;
  }
  if (race_.LightsCheck && !lightsStarted_) startLights();
}

void RaceStart::startLights() {
  lightsStarted_ = true;
  if (SceneObject* first = itemAt(race_.Lights, 0)) first->setActive(true);
  race_.invoke("LightsControl1", 1.f);
  race_.invoke("LightsControl2", 2.f);
  race_.invoke("LightsControl3", 3.f);
  race_.invoke("LightsControl4", 4.f);
}

// A press anywhere turns the card, but not one on the quit dialog, which lies over it; so do
// Space and Enter (a gamepad's A arrives as Space), for a player without a touch screen.
bool RaceStart::hintCardTurned() const {
  const Input& input = race_.engine().input();
  return input.primaryPointerDown() || input.getKeyDown(Key::Space) ||
         input.getKeyDown(Key::Return);
}

void RaceStart::turnHintCard() {
  if (race_.HintsInt < 0 || race_.quitDialog().isOpen() || !hintCardTurned()) return;
  SceneObject* card = itemAt(race_.Hints, static_cast<size_t>(race_.HintsInt));
  if (!card || !card->activeSelf()) return;
  card->setActive(false);
  ++race_.HintsInt;
  if (SceneObject* next = itemAt(race_.Hints, static_cast<size_t>(race_.HintsInt)))
    next->setActive(true);
}

void RaceStart::lightAfter(size_t previous) {
  SceneObject* lit = itemAt(race_.Lights, previous);
  SceneObject* next = itemAt(race_.Lights, previous + 1);
  if (lit && lit->activeSelf() && next) next->setActive(true);
}

void RaceStart::lightsOut() {
  SceneObject* first = itemAt(race_.Lights, 0);
  if (first && first->activeSelf())
    for (size_t i = 0; i < kLightCount; ++i)
      setActive(i < race_.Lights.size() ? race_.Lights[i] : nullptr, false);
  race_.StartGame = true;
  race_.LightsCheck = false;
}

}  // namespace rw
