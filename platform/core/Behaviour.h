// Behaviour: the base of every game-logic component. The engine calls only the
// hooks a type overrides (it keeps a list per hook), in the frame order of the
// architecture notes. Helpers below reach the engine services gameplay code uses.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Hook.h"
#include "platform/core/Math.h"

namespace rw {

class Collider;
class RigidBody;
class Routine;
struct OpArg;

// What a solid contact tells a behaviour about the other side.
struct Collision {
  Collider* collider = nullptr;      // the other collider, exactly the one that touched
  Collider* thisCollider = nullptr;  // our own collider in the contact
  SceneObject* object = nullptr;     // the other collider's object
  RigidBody* rigidBody = nullptr;    // the other collider's body, null when static
  Vec3 point{};                      // a contact point in world space
  Vec3 normal{};                     // from the other side towards us
  Vec3 relativeVelocity{};           // our velocity minus theirs at the contact
};

class Behaviour : public Component {
 public:
  Behaviour() { isBehaviour_ = true; }
  virtual void onCreate() {}
  virtual void onStart() {}
  virtual void onFrame() {}
  virtual void onLateFrame() {}
  virtual void onPhysicsStep() {}
  virtual void onGui() {}
  virtual void onCollisionBegin(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onTriggerBegin(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerEnd(Collider&) {}

  bool started() const { return started_; }
  bool created() const { return created_; }
  // Started, enabled and active in the hierarchy: the frame's hooks reach it. Kept up to
  // date by the engine so dispatch reads one flag.
  bool runnable() const { return runnable_; }

  // Calls the registered operation `op` of this component after `delay` seconds of game time.
  void invoke(const std::string& op, float delay);
  bool isInvoking(const std::string& op) const;
  void cancelInvoke(const std::string& op);
  // Starts the registered timed operation `op` of this component.
  void startRoutine(const std::string& op);
  void startRoutine(Routine routine);
  void stopAllRoutines();

 private:
  friend class Engine;
  friend class SceneObject;
  friend class Component;
  void refreshRunnable();
  bool created_ = false;
  bool started_ = false;
  bool runnable_ = false;
  int hookSlot_[static_cast<int>(Hook::Count)] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

}  // namespace rw
