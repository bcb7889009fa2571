#include "race/HurdleCont.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animation.h"
#include "race/JetSkiControls.h"

namespace rw {

namespace {

// The craft's own hierarchy: a root whose first child is the craft tagged Player.
bool belongsToPlayer(const Collider& c) {
  Transform* root = c.transform().root();
  Transform* first = root->child(0);
  return first && first->object().compareTag("Player");
}

// The craft sits two levels above the collider that touched (collider, its parent, craft).
SceneObject* craftAbove(const Collider& c) {
  SceneObject* parent = c.object().parent();
  return parent ? parent->parent() : nullptr;
}

}  // namespace

// Counted from the moment the ring is placed, not from its first frame: a ring placed in a
// physics step can be passed in the next, which at a low frame rate comes before the
// ring's first frame, and the count must not depend on the frame rate.
void HurdleCont::onCreate() { CheckRings = true; }

void HurdleCont::onStart() { playClip("RingRise"); }

void HurdleCont::playClip(const char* clip) {
  if (auto* animation = object().getComponent<Animation>()) animation->play(clip);
}

void HurdleCont::onTriggerBegin(Collider& other) {
  if (!belongsToPlayer(other)) return;
  if (CheckRings) {
    CheckRings = false;
    RingsPassed += 1;
    playClip("CircleAnimation");
    SceneObject* craft = craftAbove(other);
    auto* controls = craft ? craft->getComponent<JetSkiControls>() : nullptr;
    if (controls && controls->course().hasRingToPlace()) controls->RingInstantiation();
  }
  invoke("DestroyingFunc", kRemoveDelay);
}

void HurdleCont::DestroyingFunc() { engine().destroy(&object()); }

}  // namespace rw
