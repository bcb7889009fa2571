// Engine: owns the scenes and their objects, runs the frame, and serves lookups,
// time, scheduled and timed operations, messages, templates and destruction.
//
// One frame (see the architecture notes): input; a pending scene load; onStart of
// new components; physics steps (onPhysicsStep, world step, contact hooks); onFrame;
// scheduled operations then timed operations; onLateFrame; render; GUI passes;
// deferred destruction; time advances.
//
// Services that join the frame (physics, rendering, audio, GUI) are Subsystems.
// There is one engine per process at a time; Engine::current() reaches it.
//
// Nearly every file of the game includes this header, so it holds only what its callers
// use: the services it hands out are named, not included, and the bookkeeping behind the
// frame (object slots, indexes, hook lists and their slots, dispatch depth, the deferred
// lists) lives in Engine::Impl, with what always holds of it, at the top of Engine.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/OpArg.h"
#include "platform/core/SceneEntry.h"
#include "platform/core/SceneObject.h"  // findComponents<T> reads a component's object
#include "platform/core/Subsystem.h"

namespace rw {

class AppServices;
class AssetLibrary;
class Behaviour;
class Collider;
class Input;
class PreferenceStore;
class Routine;
class SaveFiles;
class Template;
struct Collision;
struct TypeInfo;
enum class Hook : int;

struct TimeState {
  double time = 0;      // scaled game time since start, seconds
  float deltaTime = 0;  // this frame's scaled duration
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  double realtime = 0;  // unscaled seconds since start
  uint64_t frameCount = 0;
  bool inPhysicsStep = false;
  double physicsAccumulator = 0;
  float maxDeltaTime = 1.f / 3.f;
  int maxStepsPerFrame = 20;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  static Engine& current();
  static bool exists();
  // Tells engines apart over the process's life (an address can be reused): 1, 2, 3, ...
  uint64_t serial() const { return serial_; }

  // ---- Frame ----
  // Runs one frame of the given real duration (capped); headless runs pass a fixed value.
  void frame(float unscaledDt);
  void runFrames(int n, float dt);

  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  // The frame's scaled duration; inside a physics step, the step length.
  float deltaTime() const { return time_.inPhysicsStep ? time_.fixedDeltaTime : time_.deltaTime; }
  float timeScale() const { return time_.timeScale; }
  void setTimeScale(float s);

  // ---- Services ----
  Input& input() { return *input_; }
  PreferenceStore& prefs() { return *prefs_; }
  // The game's other saved files follow the preferences: beside their file, or in memory.
  // Hands back the store it replaces (null at first), for one who lends the engine a store
  // of its own for a while.
  std::unique_ptr<PreferenceStore> setPrefs(std::unique_ptr<PreferenceStore> prefs);
  SaveFiles& saves() { return *saves_; }
  AppServices& app() { return *app_; }
  void setApp(std::unique_ptr<AppServices> app);
  AssetLibrary& assets() { return *assets_; }
  template <class T>
  T& addSubsystem(std::unique_ptr<T> s) {
    T& ref = *s;
    subsystems_.push_back(std::move(s));
    ++subsystemsChanged_;
    return ref;
  }
  // The first subsystem that is a T, or null. Components ask for theirs every frame, so the
  // answer is kept per type until a subsystem is added.
  template <class T>
  T* subsystem() const {
    static const size_t slot = nextSubsystemSlot();
    if (slot >= subsystemFound_.size()) subsystemFound_.resize(slot + 1);
    FoundSubsystem& found = subsystemFound_[slot];
    if (found.asOf != subsystemsChanged_) {
      found = {nullptr, subsystemsChanged_};
      for (auto& s : subsystems_)
        if (auto* t = dynamic_cast<T*>(s.get())) {
          found.subsystem = static_cast<void*>(t);
          break;
        }
    }
    return static_cast<T*>(found.subsystem);
  }

  // ---- Objects ----
  // Live objects past which no template copy is made: spawning is refused (null, with a
  // warning) and the game plays on. Many times what any
  // scene of the game reaches, it keeps a runaway spawner from taking all memory.
  static constexpr size_t kMaxLiveObjects = 50000;

  SceneObject* createObject(const std::string& name, SceneObject* parent = nullptr);
  // Copies a template as a root of the active scene at a position and rotation. The copy's
  // components are created at once; they start before their first frame. Null when the
  // copy failed or would take the live objects past kMaxLiveObjects.
  SceneObject* instantiate(Template& t, Vec3 position, Quat rotation);
  // Deferred to the end of the frame, or after `delay` seconds of game time.
  void destroy(SceneObject* object, float delay = 0);
  void destroyImmediate(SceneObject* object);
  void destroyComponent(Component* component);
  // Marks a root object (and so its tree) to survive scene loads.
  void keepAcrossLoads(SceneObject* object);

  // Scene building: components added between begin and end run onCreate together at the end,
  // all of them before any onStart. Nests.
  void beginBuild();
  void endBuild();

  // ---- Lookups (from indexes) ----
  // First object with the name, active or not, in creation order.
  SceneObject* findObject(const std::string& name) const;
  SceneObject* findActiveObject(const std::string& name) const;
  // First active object with the tag; all active objects with the tag.
  SceneObject* findWithTag(const std::string& tag) const;
  std::vector<SceneObject*> findAllWithTag(const std::string& tag) const;
  void findAllWithTag(const std::string& tag, std::vector<SceneObject*>& out) const;
  // First component of the type (or a derived type) on an active object, in creation order.
  Component* findComponent(const TypeInfo& type, bool includeInactive = false) const;
  Component* findComponent(std::type_index type, bool includeInactive = false) const;
  template <class T>
  T* findComponent(bool includeInactive = false) const {
    return dynamic_cast<T*>(findComponent(std::type_index(typeid(T)), includeInactive));
  }
  template <class T>
  std::vector<T*> findComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : componentsOfType(std::type_index(typeid(T))))
      if (c && (includeInactive || c->object().activeInHierarchy()))
        out.push_back(static_cast<T*>(c));
    return out;
  }
  // Root objects of the active scene, then those that survive loads, in creation order.
  const std::vector<SceneObject*>& roots() const;
  size_t objectCount() const;

  // ---- Scenes ----
  void registerScene(SceneEntry entry);
  // Resolves names or paths not in the table (scene files); returns nullopt when unknown.
  void setSceneResolver(std::function<std::optional<SceneEntry>(const std::string&)> r);
  // Requests a load, carried out at the start of the next frame.
  bool loadScene(int buildIndex);
  bool loadScene(const std::string& nameOrPath);
  // Loads at once (start-up and tests). Returns false, keeping the old scene, when it fails.
  bool loadSceneNow(const std::string& nameOrIndex);
  int activeSceneIndex() const;
  const std::string& activeSceneName() const;
  uint64_t sceneGeneration() const;
  // Real seconds the last scene load took, from validation to the last onCreate.
  double lastLoadSeconds() const;

  // ---- Scheduled and timed operations, messages ----
  void invoke(Behaviour& owner, const std::string& op, float delay);
  bool isInvoking(const Behaviour& owner, const std::string& op) const;
  void cancelInvoke(Behaviour& owner, const std::string& op);
  // Starts a routine on behalf of the owner; it runs to its first wait at once.
  void startRoutine(Component& owner, Routine routine);
  bool startRoutine(Component& owner, const std::string& name);
  void stopRoutines(Component& owner);
  size_t routineCount() const;
  size_t scheduledCount() const;
  // Calls operation `name` on every component of the object that has it; no receiver is needed.
  void sendMessage(SceneObject& object, const std::string& name, const OpArg& arg = {});
  // Calls a registered operation; false with a logged error when it does not exist.
  bool callOperation(Component& c, const std::string& name, const OpArg& arg = {});

  // ---- Hook delivery for subsystems ----
  void dispatchGui();
  // One onFrame pass on its own, for the dispatch benchmark.
  void dispatchFrameForBenchmark();
  void deliverCollision(SceneObject& to, Hook hook, const Collision& c);
  void deliverTrigger(SceneObject& to, Hook hook, Collider& other);

  // ---- Used by SceneObject / Component ----
  void objectRenamed(SceneObject& o, const std::string& oldName);
  void objectRetagged(SceneObject& o, const std::string& oldTag);
  void objectActivationChanged(SceneObject& o);
  void objectReparented(SceneObject& o, Transform* oldParent);
  void componentAdded(Component& c);

 private:
  class Impl;

  // The components of a registered type and its derived types, in creation order; empty for
  // a type that is not registered.
  const std::vector<Component*>& componentsOfType(std::type_index type) const;

  uint64_t serial_;
  TimeState time_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<SaveFiles> saves_;
  std::unique_ptr<AppServices> app_;
  std::unique_ptr<AssetLibrary> assets_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  // subsystem<T>()'s answers, by a number each type T draws once, as of a count of the
  // changes to subsystems_ (0: none asked yet, so the count starts at 1).
  struct FoundSubsystem {
    void* subsystem = nullptr;  // a T*, T being whatever the slot's type is
    uint64_t asOf = 0;
  };
  static size_t nextSubsystemSlot();
  uint64_t subsystemsChanged_ = 1;
  mutable std::vector<FoundSubsystem> subsystemFound_;
  // Last: what is left of the scene goes before the services it may still call.
  std::unique_ptr<Impl> impl_;
};

}  // namespace rw
