// The engine's frame bookkeeping, Engine::Impl. What holds whenever no engine call is under
// way:
//
// - Objects: `objects` owns every live object; `objectSlot[o]` is o's index there. Freeing
//   an object moves the last one into its slot and renumbers that one, so an index is
//   found through the map, never kept. `roots` holds the parentless objects in id order.
// - Indexes: `byName` and `byTag` list every live object under its name and tag, in id
//   (creation) order; `byType[t]` lists every live component whose type is t or derives
//   from it, in creation order. Objects and components leave them before they are freed.
// - Hook lists: `hookLists[h]` holds the behaviours whose type overrides hook h (frame,
//   late frame, physics step, GUI) in the order they joined, and `b->hookSlot_[h]` is b's
//   index there, or -1 when b is not listed. A behaviour that leaves nulls its entry and
//   sets `hookListsDirty`; compactHookLists() closes the gaps and renumbers the slots at
//   the end of a frame and when a scene unloads, never while a pass runs.
// - Dispatch depth: `dispatchDepth` counts the hook passes under way. While it is above 0
//   no hook list grows or moves: behaviours added meanwhile wait in `pendingHookAdds`
//   (their slots -1) and join when the last pass ends. So a pass walks its list through a
//   pointer and a count taken when it began.
// - Creation: `pendingCreate` holds behaviours not yet created (onCreate): all of them
//   while `buildDepth` is above 0 (a scene or template copy being built; beginBuild and
//   endBuild pair up), and those whose object is inactive until it becomes active.
// - Start: `pendingStart` holds created behaviours waiting for onStart; the next frame's
//   start pass starts those it held when it began and that are enabled, the rest wait.
// - Destruction: destroy() marks the whole tree as going at once (it reads as inactive)
//   and queues it in `pendingDestroy`, freed after the frame's last hook; a delayed one
//   waits in `delayedDestroy` until due. A destroyed component waits in
//   `componentGraveyard` until the frame ends, since it may be running a hook.
// - The pending lists, delayed destructions, scheduled and timed operations hold what they
//   name by Ref: an entry whose object or component went meanwhile reads unset and is
//   skipped, and a scene unload drops the operations whose owner went with the scene.
// - `g_current` is the engine made or run last; Engine::current() is reached only while
//   one exists.
//
// The invariants a programming error could break are checked with RW_ASSERT.
#include "platform/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <map>
#include <unordered_map>
#include <utility>

#include "platform/core/AppServices.h"
#include "platform/core/Assert.h"
#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Routine.h"
#include "platform/core/SaveFiles.h"
#include "platform/core/Template.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"

namespace rw {

namespace {
Engine* g_current = nullptr;
uint64_t g_engines = 0;
// Rounding in summed frame times can leave a clock a hair short of a due time; comparisons allow
// this much so that work does not slip to the next frame.
constexpr double kTimeEpsilon = 1e-9;

// Removes the first match and keeps the order of the rest, which the lists searched by object id
// depend on. Does nothing when the value is absent.
template <class V, class T>
void eraseValue(V& v, const T& value) {
  auto it = std::find(v.begin(), v.end(), value);
  if (it != v.end()) v.erase(it);
}
}  // namespace

class Engine::Impl {
 public:
  explicit Impl(Engine& e) : engine(e) {}

  struct Scheduled {
    Ref<Behaviour> owner;
    std::string op;
    double due;
    uint64_t seq;
  };
  struct RunningRoutine {
    Ref<Component> owner;
    Routine::Handle handle;
    RunningRoutine* parent = nullptr;  // set on a child whose parent waits for it
    bool waitingForChild = false;
    bool finished = false;
  };
  struct DelayedDestroy {
    Ref<SceneObject> object;
    double due;
  };

  Engine& engine;

  std::vector<std::unique_ptr<SceneObject>> objects;
  std::unordered_map<SceneObject*, size_t> objectSlot;
  std::vector<SceneObject*> roots;
  std::unordered_map<std::string, std::vector<SceneObject*>> byName;
  std::unordered_map<std::string, std::vector<SceneObject*>> byTag;
  std::unordered_map<const TypeInfo*, std::vector<Component*>> byType;
  std::vector<Behaviour*> hookLists[static_cast<int>(Hook::Count)];
  bool hookListsDirty = false;
  int dispatchDepth = 0;
  std::vector<Ref<Behaviour>> pendingHookAdds;
  std::vector<Ref<Behaviour>> pendingCreate;
  std::vector<Ref<Behaviour>> pendingStart;
  int buildDepth = 0;
  uint64_t nextObjectId = 1;
  bool overBudgetWarned = false;  // a refused copy was reported

  std::vector<Scheduled> scheduled;
  uint64_t scheduleSeq = 0;
  std::vector<std::unique_ptr<RunningRoutine>> routines;
  std::vector<Ref<SceneObject>> pendingDestroy;
  std::vector<std::unique_ptr<Component>> componentGraveyard;
  std::vector<DelayedDestroy> delayedDestroy;

  std::map<int, SceneEntry> scenesByIndex;
  std::map<std::string, int> sceneIndexByName;
  std::function<std::optional<SceneEntry>(const std::string&)> sceneResolver;
  std::optional<std::string> pendingLoad;
  int activeIndex = -1;
  std::string activeName;
  uint64_t sceneGeneration = 0;
  double lastLoadSeconds = 0;

  void dispatch(Hook hook);
  template <void (Behaviour::*Fn)()>
  void dispatchList(Hook hook, const char* name);
  void flushHookAdds();
  void runPendingCreates();
  void runStarts();
  void runPhysics();
  void runScheduled();
  void runRoutines();
  void runDeferredDestroys();
  void performLoad();
  bool applyLoad(const SceneEntry& entry);
  std::optional<SceneEntry> resolveScene(const std::string& nameOrIndex) const;
  void unloadActiveScene();
  void createNow(Behaviour& b);
  void addToHookLists(Behaviour& b);
  void removeFromIndexes(SceneObject& o);
  void removeComponentFromIndexes(Component& c);
  static void collectTree(SceneObject& o, std::vector<SceneObject*>& out);
  void destroyTree(SceneObject* root);
  bool resumeRoutine(RunningRoutine& r);
  void armWait(RunningRoutine& r);
  void compactHookLists();
  template <class F>
  static void guarded(Behaviour& b, const char* hook, F&& f);
};

Engine::Engine()
    : serial_(++g_engines),
      input_(std::make_unique<Input>()),
      prefs_(std::make_unique<PreferenceStore>(PreferenceStore::inMemory())),
      saves_(std::make_unique<SaveFiles>(SaveFiles::inMemory())),
      app_(std::make_unique<AppServicesHeadless>()),
      assets_(std::make_unique<AssetLibrary>()),
      impl_(std::make_unique<Impl>(*this)) {
  g_current = this;
}

std::unique_ptr<PreferenceStore> Engine::setPrefs(std::unique_ptr<PreferenceStore> prefs) {
  std::swap(prefs_, prefs);
  const auto& file = prefs_->file();
  saves_ = std::make_unique<SaveFiles>(file ? SaveFiles::besidePreferences(*file)
                                            : SaveFiles::inMemory());
  return prefs;
}
void Engine::setApp(std::unique_ptr<AppServices> app) { app_ = std::move(app); }

Engine::~Engine() {
  // Objects first: their components may still talk to subsystems while they leave.
  std::vector<SceneObject*> allRoots = impl_->roots;
  for (SceneObject* r : allRoots) impl_->destroyTree(r);
  for (auto& r : impl_->routines)
    if (r->handle) r->handle.destroy();
  impl_->routines.clear();
  // One at a time, first to last, so one that asks for another as it goes is not handed
  // one already gone.
  for (auto& s : subsystems_) {
    ++subsystemsChanged_;
    s.reset();
  }
  ++subsystemsChanged_;
  subsystems_.clear();
  if (g_current == this) g_current = nullptr;
}

size_t Engine::nextSubsystemSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

Engine& Engine::current() {
  RW_ASSERT(g_current, "Engine::current() is reached only while an engine exists");
  return *g_current;
}
bool Engine::exists() { return g_current != nullptr; }

void Engine::setTimeScale(float s) {
  // Infinite, NaN and negative scales all become 0, which stops game time, so the clock cannot run
  // backwards or turn into NaN.
  if (!std::isfinite(s) || s < 0) s = 0;
  time_.timeScale = s;
}

// ---- Frame -----------------------------------------------------------------------

template <class F>
void Engine::Impl::guarded(Behaviour& b, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    logError(b.typeName() + "." + hook + " on " + b.object().path() + ": " + e.what());
  } catch (...) {
    logError(b.typeName() + "." + hook + " on " + b.object().path() + ": unknown error");
  }
}

void Engine::frame(float unscaledDt) {
  g_current = this;
  float udt = std::isfinite(unscaledDt) ? clampf(unscaledDt, 0.f, time_.maxDeltaTime) : 0.f;
  time_.unscaledDeltaTime = udt;
  time_.deltaTime = udt * time_.timeScale;
  // The clocks read the end of the frame being run, so an operation scheduled 1 s ahead at
  // 60 frames a second comes due exactly 60 frames later.
  time_.time += time_.deltaTime;
  time_.realtime += udt;
  ++time_.frameCount;

  Impl& m = *impl_;
  input_->beginFrame();
  for (auto& s : subsystems_) s->beginFrame();
  if (m.pendingLoad) m.performLoad();
  m.runStarts();
  m.runPhysics();
  m.dispatch(Hook::Frame);
  m.runScheduled();
  m.runRoutines();
  m.dispatch(Hook::LateFrame);
  for (auto& s : subsystems_) s->render();
  bool guiRan = false;
  for (auto& s : subsystems_) guiRan = s->gui() || guiRan;
  // Without a GUI service (bare engine tests) onGui still runs once per frame.
  if (!guiRan) m.dispatch(Hook::Gui);
  for (auto& s : subsystems_) s->endFrame();
  // With time standing still no step can see this frame's presses; they must not fire later.
  input_->endFrame(time_.timeScale > 0);
  m.runDeferredDestroys();
  m.componentGraveyard.clear();
  m.compactHookLists();
}

void Engine::runFrames(int n, float dt) {
  for (int i = 0; i < n; ++i) frame(dt);
}

template <void (Behaviour::*Fn)()>
void Engine::Impl::dispatchList(Hook hook, const char* name) {
  // Behaviours added while the pass runs are held back until it ends (they have not
  // started yet anyway), so the list cannot move under the loop.
  ++dispatchDepth;
  auto& list = hookLists[static_cast<int>(hook)];
  Behaviour* const* items = list.data();
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = items[i];
    if (!b || !b->runnable_) continue;
    try {
      (b->*Fn)();
    } catch (const std::exception& e) {
      logError(b->typeName() + "." + name + " on " + b->object().path() + ": " + e.what());
    } catch (...) {
      logError(b->typeName() + "." + name + " on " + b->object().path() + ": unknown error");
    }
  }
  if (--dispatchDepth == 0) flushHookAdds();
}

void Engine::Impl::flushHookAdds() {
  RW_ASSERT(dispatchDepth == 0, "held-back behaviours join the hook lists after the last pass");
  std::vector<Ref<Behaviour>> adds;
  adds.swap(pendingHookAdds);
  for (auto& ref : adds)
    if (Behaviour* b = ref.get()) addToHookLists(*b);
}

void Engine::Impl::dispatch(Hook hook) {
  switch (hook) {
    case Hook::Frame: dispatchList<&Behaviour::onFrame>(hook, "onFrame"); break;
    case Hook::LateFrame: dispatchList<&Behaviour::onLateFrame>(hook, "onLateFrame"); break;
    case Hook::PhysicsStep: dispatchList<&Behaviour::onPhysicsStep>(hook, "onPhysicsStep"); break;
    case Hook::Gui: dispatchList<&Behaviour::onGui>(hook, "onGui"); break;
    default: break;
  }
}

void Engine::dispatchGui() { impl_->dispatch(Hook::Gui); }
void Engine::dispatchFrameForBenchmark() { impl_->dispatch(Hook::Frame); }

namespace {
// The behaviours of an object that take a hook, copied: a hook may add components.
std::vector<Ref<Behaviour>> hookTargets(SceneObject& to, Hook hook) {
  HookMask bit = hookBit(hook);
  std::vector<Ref<Behaviour>> targets;
  for (auto& comp : to.components()) {
    auto* b = dynamic_cast<Behaviour*>(comp.get());
    // The type's hook mask tells which hooks it overrides, so behaviours without this one are left
    // out here.
    if (b && b->typeInfo() && (b->typeInfo()->hooks & bit)) targets.emplace_back(b);
  }
  return targets;
}
}  // namespace

void Engine::deliverCollision(SceneObject& to, Hook hook, const Collision& c) {
  Ref<SceneObject> alive(&to);
  for (auto& ref : hookTargets(to, hook)) {
    Behaviour* b = ref.get();
    if (!b || !alive || !b->started_ || !b->isActiveAndEnabled()) continue;
    if (hook == Hook::CollisionBegin)
      Impl::guarded(*b, "onCollisionBegin", [&] { b->onCollisionBegin(c); });
    else
      Impl::guarded(*b, "onCollisionStay", [&] { b->onCollisionStay(c); });
  }
}

void Engine::deliverTrigger(SceneObject& to, Hook hook, Collider& other) {
  Ref<SceneObject> alive(&to);
  for (auto& ref : hookTargets(to, hook)) {
    Behaviour* b = ref.get();
    if (!b || !alive || !b->started_) continue;
    // An end is still told to a behaviour whose object just went inactive.
    if (hook != Hook::TriggerEnd && !b->isActiveAndEnabled()) continue;
    if (hook == Hook::TriggerBegin)
      Impl::guarded(*b, "onTriggerBegin", [&] { b->onTriggerBegin(other); });
    else if (hook == Hook::TriggerStay)
      Impl::guarded(*b, "onTriggerStay", [&] { b->onTriggerStay(other); });
    else
      Impl::guarded(*b, "onTriggerEnd", [&] { b->onTriggerEnd(other); });
  }
}

void Engine::Impl::runStarts() {
  // Components made while starting others start in the same pass only if they were
  // made before it began; the rest wait for the next frame.
  std::vector<Ref<Behaviour>> batch;
  batch.swap(pendingStart);
  for (auto& ref : batch) {
    Behaviour* b = ref.get();
    if (!b || b->started_) continue;
    if (!b->created_ || !b->isActiveAndEnabled()) {
      pendingStart.push_back(ref);
      continue;
    }
    b->started_ = true;
    b->refreshRunnable();
    if (b->typeInfo() && (b->typeInfo()->hooks & hookBit(Hook::Start)))
      guarded(*b, "onStart", [b] { b->onStart(); });
  }
}

void Engine::Impl::runPhysics() {
  TimeState& time = engine.time_;
  Input& input = *engine.input_;
  if (time.timeScale <= 0) return;
  time.physicsAccumulator += time.deltaTime;
  int steps = 0;
  const double step = time.fixedDeltaTime;
  while (time.timeScale > 0 && time.physicsAccumulator + kTimeEpsilon >= step &&
         steps < time.maxStepsPerFrame) {
    time.inPhysicsStep = true;
    input.setInPhysicsStep(true);
    dispatch(Hook::PhysicsStep);
    for (auto& s : engine.subsystems_) s->physicsStep(time.fixedDeltaTime);
    input.endPhysicsStep();
    input.setInPhysicsStep(false);
    time.inPhysicsStep = false;
    time.physicsAccumulator -= step;
    ++steps;
  }
  // A long frame never builds up a debt of steps that later frames would have to pay.
  if (steps == time.maxStepsPerFrame && time.physicsAccumulator > step) time.physicsAccumulator = 0;
}

void Engine::Impl::runScheduled() {
  const double now = engine.time_.time;
  std::vector<Scheduled> due;
  auto it = std::stable_partition(scheduled.begin(), scheduled.end(),
                                  [now](const Scheduled& s) { return s.due > now + kTimeEpsilon; });
  due.assign(std::make_move_iterator(it), std::make_move_iterator(scheduled.end()));
  scheduled.erase(it, scheduled.end());
  std::sort(due.begin(), due.end(), [](const Scheduled& a, const Scheduled& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (auto& s : due) {
    Behaviour* b = s.owner.get();
    if (!b) continue;
    engine.callOperation(*b, s.op);
  }
}

void Engine::Impl::runDeferredDestroys() {
  const double now = engine.time_.time;
  for (auto it = delayedDestroy.begin(); it != delayedDestroy.end();) {
    if (!it->object) {
      it = delayedDestroy.erase(it);
    } else if (it->due <= now + kTimeEpsilon) {
      pendingDestroy.push_back(it->object);
      it = delayedDestroy.erase(it);
    } else {
      ++it;
    }
  }
  std::vector<Ref<SceneObject>> batch;
  batch.swap(pendingDestroy);
  for (auto& ref : batch)
    if (SceneObject* o = ref.get()) destroyTree(o);
}

void Engine::Impl::compactHookLists() {
  if (!hookListsDirty) return;
  RW_ASSERT(dispatchDepth == 0, "a hook list never moves while a pass walks it");
  for (int h = 0; h < static_cast<int>(Hook::Count); ++h) {
    auto& list = hookLists[h];
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
      if (!list[r]) continue;
      list[w] = list[r];
      list[w]->hookSlot_[h] = static_cast<int>(w);
      ++w;
    }
    list.resize(w);
  }
  hookListsDirty = false;
}

// ---- Objects --------------------------------------------------------------------------

SceneObject* Engine::createObject(const std::string& name, SceneObject* parent) {
  Impl& m = *impl_;
  auto obj = std::unique_ptr<SceneObject>(new SceneObject(*this, name, m.nextObjectId++));
  SceneObject* o = obj.get();
  m.objectSlot[o] = m.objects.size();
  m.objects.push_back(std::move(obj));
  m.byName[name].push_back(o);
  // The transform is the first component of every object.
  auto t = std::make_unique<Transform>();
  t->object_ = o;
  t->type_ = TypeRegistry::global().find<Transform>();
  o->transform_ = t.get();
  o->components_.push_back(std::move(t));
  if (parent) {
    o->transform_->parent_ = &parent->transform();
    parent->transform().children_.push_back(o->transform_);
    o->persistent_ = parent->persistent_;
    o->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    m.roots.push_back(o);
  }
  return o;
}

void Engine::beginBuild() { ++impl_->buildDepth; }

void Engine::endBuild() {
  RW_ASSERT(impl_->buildDepth > 0, "every endBuild closes a beginBuild");
  if (--impl_->buildDepth == 0) impl_->runPendingCreates();
}

SceneObject* CodeTemplate::build(Engine& engine) {
  SceneObject* o = builder_(engine);
  if (o && tag_) o->setTag(*tag_);
  return o;
}

SceneObject* Engine::instantiate(Template& t, Vec3 position, Quat rotation) {
  Impl& m = *impl_;
  if (m.objects.size() + t.objectCount() > kMaxLiveObjects) {
    if (!m.overBudgetWarned)
      logWarning("No copy of template \"" + t.name() + "\" was made: the scene holds " +
                 std::to_string(m.objects.size()) + " live objects and may hold at most " +
                 std::to_string(kMaxLiveObjects) + "; copies are refused until some are gone");
    m.overBudgetWarned = true;
    return nullptr;
  }
  // A spawner that refills every gap would warn at each one; warn again only once objects
  // have fallen well below the budget.
  if (m.objects.size() < kMaxLiveObjects / 10 * 9) m.overBudgetWarned = false;
  beginBuild();
  SceneObject* o = nullptr;
  try {
    o = t.build(*this);
  } catch (const std::exception& e) {
    logError("Template \"" + t.name() + "\" could not be copied: " + e.what());
  }
  if (o) o->transform().setPositionAndRotation(position, rotation);
  endBuild();
  return o;
}

void Engine::componentAdded(Component& c) {
  Impl& m = *impl_;
  for (const TypeInfo* t = c.typeInfo(); t; t = t->base()) m.byType[t].push_back(&c);
  c.attached();
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!b) return;
  if (m.dispatchDepth > 0)
    m.pendingHookAdds.emplace_back(b);
  else
    m.addToHookLists(*b);
  m.pendingCreate.emplace_back(b);
  if (m.buildDepth == 0) m.runPendingCreates();
}

void Engine::Impl::addToHookLists(Behaviour& b) {
  RW_ASSERT(dispatchDepth == 0, "a hook list never grows while a pass walks it");
  HookMask mask = b.typeInfo() ? b.typeInfo()->hooks : 0;
  for (Hook h : {Hook::Frame, Hook::LateFrame, Hook::PhysicsStep, Hook::Gui}) {
    int i = static_cast<int>(h);
    if (!(mask & hookBit(h))) continue;
    b.hookSlot_[i] = static_cast<int>(hookLists[i].size());
    hookLists[i].push_back(&b);
  }
}

void Engine::Impl::createNow(Behaviour& b) {
  b.created_ = true;
  pendingStart.emplace_back(&b);
  if (b.typeInfo() && (b.typeInfo()->hooks & hookBit(Hook::Create)))
    guarded(b, "onCreate", [&b] { b.onCreate(); });
}

void Engine::Impl::runPendingCreates() {
  // onCreate may add components or objects; keep going until the list is settled.
  bool progress = true;
  while (progress) {
    progress = false;
    std::vector<Ref<Behaviour>> batch;
    batch.swap(pendingCreate);
    for (auto& ref : batch) {
      Behaviour* b = ref.get();
      if (!b || b->created_) continue;
      if (!b->object().activeInHierarchy()) {
        pendingCreate.push_back(ref);
        continue;
      }
      createNow(*b);
      progress = true;
    }
  }
}

void Engine::objectActivationChanged(SceneObject& o) {
  Impl& m = *impl_;
  if (o.activeInHierarchy() && m.buildDepth == 0 && !m.pendingCreate.empty()) m.runPendingCreates();
}

namespace {
// Moves an object from one key of a name or tag index to another, keeping creation order.
void reindex(std::unordered_map<std::string, std::vector<SceneObject*>>& index,
             const std::string& oldKey, const std::string& newKey, SceneObject& o) {
  if (auto it = index.find(oldKey); it != index.end()) {
    eraseValue(it->second, &o);
    // A key without objects is removed, so names and tags that fell out of use do not pile up.
    if (it->second.empty()) index.erase(it);
  }
  auto& list = index[newKey];
  // Finds the place by id, which grows with creation. An object with id 5 joining a list of ids 2,
  // 4 and 9 goes before 9.
  auto pos = std::lower_bound(list.begin(), list.end(), &o,
                              [](SceneObject* a, SceneObject* b) { return a->id() < b->id(); });
  list.insert(pos, &o);
}
}  // namespace

void Engine::objectRenamed(SceneObject& o, const std::string& oldName) {
  reindex(impl_->byName, oldName, o.name(), o);
}

void Engine::objectRetagged(SceneObject& o, const std::string& oldTag) {
  reindex(impl_->byTag, oldTag, o.tag(), o);
}

void Engine::objectReparented(SceneObject& o, Transform* oldParent) {
  auto& roots = impl_->roots;
  bool isRoot = o.transform().parent() == nullptr;
  if (oldParent && isRoot) {
    auto pos = std::lower_bound(roots.begin(), roots.end(), &o,
                                [](SceneObject* a, SceneObject* b) { return a->id() < b->id(); });
    roots.insert(pos, &o);
  } else if (!oldParent && !isRoot) {
    eraseValue(roots, &o);
  }
  SceneObject* p = o.parent();
  if (p) {
    std::vector<SceneObject*> tree;
    Impl::collectTree(o, tree);
    for (auto* t : tree) t->persistent_ = p->persistent_;
  }
  o.refreshActiveInHierarchy(p ? p->activeInHierarchy() : true);
  objectActivationChanged(o);
}

void Engine::keepAcrossLoads(SceneObject* object) {
  if (!object) return;
  SceneObject* root = &object->transform().root()->object();
  std::vector<SceneObject*> tree;
  Impl::collectTree(*root, tree);
  for (auto* t : tree) t->persistent_ = true;
}

void Engine::destroy(SceneObject* object, float delay) {
  if (!object || object->destroying_) return;
  if (delay > 0) {
    impl_->delayedDestroy.push_back({Ref<SceneObject>(object), time_.time + delay});
    return;
  }
  std::vector<SceneObject*> tree;
  Impl::collectTree(*object, tree);
  for (auto* t : tree) t->destroying_ = true;
  // A doomed object takes no further part in the frame: it reads as inactive until it goes.
  SceneObject* p = object->parent();
  object->refreshActiveInHierarchy(p ? p->activeInHierarchy() : true);
  impl_->pendingDestroy.emplace_back(object);
}

void Engine::destroyImmediate(SceneObject* object) {
  if (object) impl_->destroyTree(object);
}

void Engine::destroyComponent(Component* component) {
  if (!component || dynamic_cast<Transform*>(component)) return;
  SceneObject& o = component->object();
  component->detaching();
  impl_->removeComponentFromIndexes(*component);
  component->expire();
  auto& list = o.components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() != component) continue;
    // Kept alive until the end of the frame in case it is running a hook right now.
    impl_->componentGraveyard.push_back(std::move(*it));
    list.erase(it);
    break;
  }
}

void Engine::Impl::collectTree(SceneObject& o, std::vector<SceneObject*>& out) {
  out.push_back(&o);
  for (Transform* c : o.transform().children()) collectTree(c->object(), out);
}

void Engine::Impl::removeComponentFromIndexes(Component& c) {
  for (const TypeInfo* t = c.typeInfo(); t; t = t->base()) {
    auto it = byType.find(t);
    if (it != byType.end()) eraseValue(it->second, &c);
  }
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    for (int h = 0; h < static_cast<int>(Hook::Count); ++h) {
      const int slot = std::exchange(b->hookSlot_[h], -1);
      if (slot < 0) continue;  // not listed for this hook, or held back until a pass ends
      RW_ASSERT(static_cast<size_t>(slot) < hookLists[h].size() && hookLists[h][slot] == b,
                "a listed behaviour's hook slot holds that behaviour");
      hookLists[h][slot] = nullptr;
      hookListsDirty = true;
    }
  }
}

void Engine::Impl::removeFromIndexes(SceneObject& o) {
  if (auto it = byName.find(o.name()); it != byName.end()) {
    eraseValue(it->second, &o);
    if (it->second.empty()) byName.erase(it);
  }
  if (auto it = byTag.find(o.tag()); it != byTag.end()) {
    eraseValue(it->second, &o);
    if (it->second.empty()) byTag.erase(it);
  }
}

void Engine::Impl::destroyTree(SceneObject* root) {
  std::vector<SceneObject*> tree;
  collectTree(*root, tree);
  for (auto* o : tree) o->destroying_ = true;
  // Detach from the parent first so the rest of the scene no longer sees the tree.
  if (Transform* p = root->transform().parent()) {
    eraseValue(p->children_, &root->transform());
    root->transform().parent_ = nullptr;
  } else {
    eraseValue(roots, root);
  }
  for (auto* o : tree) {
    for (auto& c : o->components_) {
      c->detaching();
      removeComponentFromIndexes(*c);
      c->expire();
    }
    removeFromIndexes(*o);
    o->expire();
  }
  // Children go first so no destructor ever sees a dangling parent.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    SceneObject* o = *it;
    auto slotIt = objectSlot.find(o);
    RW_ASSERT(slotIt != objectSlot.end() && objects[slotIt->second].get() == o,
              "every live object owns the slot it is indexed under");
    size_t slot = slotIt->second;
    objectSlot.erase(slotIt);
    if (slot != objects.size() - 1) {
      std::swap(objects[slot], objects.back());
      objectSlot[objects[slot].get()] = slot;
    }
    objects.pop_back();
  }
}

// ---- Lookups -------------------------------------------------------------------------

SceneObject* Engine::findObject(const std::string& name) const {
  auto it = impl_->byName.find(name);
  if (it == impl_->byName.end()) return nullptr;
  for (SceneObject* o : it->second)
    if (!o->destroying_) return o;
  return nullptr;
}

SceneObject* Engine::findActiveObject(const std::string& name) const {
  auto it = impl_->byName.find(name);
  if (it == impl_->byName.end()) return nullptr;
  for (SceneObject* o : it->second)
    if (o->activeInHierarchy()) return o;
  return nullptr;
}

SceneObject* Engine::findWithTag(const std::string& tag) const {
  auto it = impl_->byTag.find(tag);
  if (it == impl_->byTag.end()) return nullptr;
  for (SceneObject* o : it->second)
    if (o->activeInHierarchy()) return o;
  return nullptr;
}

void Engine::findAllWithTag(const std::string& tag, std::vector<SceneObject*>& out) const {
  out.clear();
  auto it = impl_->byTag.find(tag);
  if (it == impl_->byTag.end()) return;
  for (SceneObject* o : it->second)
    if (o->activeInHierarchy()) out.push_back(o);
}

std::vector<SceneObject*> Engine::findAllWithTag(const std::string& tag) const {
  std::vector<SceneObject*> out;
  findAllWithTag(tag, out);
  return out;
}

Component* Engine::findComponent(std::type_index type, bool includeInactive) const {
  const TypeInfo* info = TypeRegistry::global().find(type);
  return info ? findComponent(*info, includeInactive) : nullptr;
}

const std::vector<Component*>& Engine::componentsOfType(std::type_index type) const {
  static const std::vector<Component*> none;
  const TypeInfo* info = TypeRegistry::global().find(type);
  if (!info) return none;
  auto it = impl_->byType.find(info);
  return it == impl_->byType.end() ? none : it->second;
}

Component* Engine::findComponent(const TypeInfo& type, bool includeInactive) const {
  auto it = impl_->byType.find(&type);
  if (it == impl_->byType.end()) return nullptr;
  for (Component* c : it->second)
    if (includeInactive || c->object().activeInHierarchy()) return c;
  return nullptr;
}

const std::vector<SceneObject*>& Engine::roots() const { return impl_->roots; }
size_t Engine::objectCount() const { return impl_->objects.size(); }

// ---- Scenes ---------------------------------------------------------------------------

void Engine::registerScene(SceneEntry entry) {
  if (!entry.name.empty()) impl_->sceneIndexByName[entry.name] = entry.buildIndex;
  impl_->scenesByIndex[entry.buildIndex] = std::move(entry);
}

void Engine::setSceneResolver(std::function<std::optional<SceneEntry>(const std::string&)> r) {
  impl_->sceneResolver = std::move(r);
}

int Engine::activeSceneIndex() const { return impl_->activeIndex; }
const std::string& Engine::activeSceneName() const { return impl_->activeName; }
uint64_t Engine::sceneGeneration() const { return impl_->sceneGeneration; }
double Engine::lastLoadSeconds() const { return impl_->lastLoadSeconds; }

std::optional<SceneEntry> Engine::Impl::resolveScene(const std::string& s) const {
  char* end = nullptr;
  long idx = std::strtol(s.c_str(), &end, 10);
  if (!s.empty() && end && *end == '\0') {
    auto it = scenesByIndex.find(static_cast<int>(idx));
    if (it != scenesByIndex.end()) return it->second;
    return std::nullopt;
  }
  if (auto n = sceneIndexByName.find(s); n != sceneIndexByName.end())
    return scenesByIndex.at(n->second);
  if (sceneResolver) return sceneResolver(s);
  return std::nullopt;
}

bool Engine::loadScene(int buildIndex) { return loadScene(std::to_string(buildIndex)); }

bool Engine::loadScene(const std::string& nameOrPath) {
  if (!impl_->resolveScene(nameOrPath)) {
    logError("Scene \"" + nameOrPath + "\" does not exist; staying in the current scene");
    return false;
  }
  impl_->pendingLoad = nameOrPath;
  return true;
}

bool Engine::loadSceneNow(const std::string& nameOrIndex) {
  auto entry = impl_->resolveScene(nameOrIndex);
  if (!entry) {
    logError("Scene \"" + nameOrIndex + "\" does not exist; staying in the current scene");
    return false;
  }
  return impl_->applyLoad(*entry);
}

void Engine::Impl::performLoad() {
  std::string which = *pendingLoad;
  pendingLoad.reset();
  auto entry = resolveScene(which);
  if (entry) applyLoad(*entry);
}

bool Engine::Impl::applyLoad(const SceneEntry& entry) {
  auto started = std::chrono::steady_clock::now();
  std::string error;
  std::function<void(Engine&)> build;
  try {
    build = entry.prepare ? entry.prepare(error) : nullptr;
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!build) {
    logError("Scene \"" + entry.name +
             "\" was not loaded: " + (error.empty() ? "no builder" : error));
    return false;
  }
  unloadActiveScene();
  activeIndex = entry.buildIndex;
  activeName = entry.name;
  engine.beginBuild();
  try {
    build(engine);
  } catch (const std::exception& e) {
    logError("Scene \"" + entry.name + "\" failed while building: " + e.what());
  }
  engine.endBuild();
  for (auto& s : engine.subsystems_) s->sceneLoaded();
  lastLoadSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return true;
}

void Engine::Impl::unloadActiveScene() {
  for (auto& s : engine.subsystems_) s->sceneUnloading();
  std::vector<SceneObject*> doomed;
  for (SceneObject* r : roots)
    if (!r->persistent_) doomed.push_back(r);
  for (SceneObject* r : doomed) destroyTree(r);
  // The old scene's scheduled and timed operations go with it.
  std::erase_if(scheduled, [](const Scheduled& s) { return !s.owner; });
  for (auto& r : routines)
    if (!r->owner) r->finished = true;
  std::erase_if(delayedDestroy, [](const DelayedDestroy& d) { return !d.object; });
  std::erase_if(pendingDestroy, [](const Ref<SceneObject>& o) { return !o; });
  compactHookLists();
  ++sceneGeneration;
}

// ---- Scheduled and timed operations, messages ----------------------------------------------

void Engine::invoke(Behaviour& owner, const std::string& op, float delay) {
  if (!owner.typeInfo() || !owner.typeInfo()->hasOp(op)) {
    logError("Cannot schedule " + owner.typeName() + "." + op + ": no such operation");
    return;
  }
  impl_->scheduled.push_back(
      {Ref<Behaviour>(&owner), op, time_.time + std::max(0.f, delay), impl_->scheduleSeq++});
}

bool Engine::isInvoking(const Behaviour& owner, const std::string& op) const {
  const auto& scheduled = impl_->scheduled;
  return std::any_of(scheduled.begin(), scheduled.end(), [&](const Impl::Scheduled& s) {
    return s.owner.get() == &owner && s.op == op;
  });
}

void Engine::cancelInvoke(Behaviour& owner, const std::string& op) {
  std::erase_if(impl_->scheduled, [&](const Impl::Scheduled& s) {
    return s.owner.get() == &owner && (op.empty() || s.op == op);
  });
}

size_t Engine::scheduledCount() const { return impl_->scheduled.size(); }

void Engine::startRoutine(Component& owner, Routine routine) {
  if (!routine) return;
  auto r = std::make_unique<Impl::RunningRoutine>();
  r->owner = Ref<Component>(&owner);
  r->handle = routine.release();
  Impl::RunningRoutine& ref = *r;
  impl_->routines.push_back(std::move(r));
  impl_->resumeRoutine(ref);
}

bool Engine::startRoutine(Component& owner, const std::string& name) {
  const RoutineInfo* info = owner.typeInfo() ? owner.typeInfo()->routine(name) : nullptr;
  if (!info) {
    logError("Cannot start " + owner.typeName() + "." + name + ": no such timed operation");
    return false;
  }
  try {
    startRoutine(owner, info->start(owner));
  } catch (const std::exception& e) {
    logError(owner.typeName() + "." + name + ": " + e.what());
    return false;
  }
  return true;
}

void Engine::stopRoutines(Component& owner) {
  for (auto& r : impl_->routines)
    if (r->owner.get() == &owner) r->finished = true;
}

size_t Engine::routineCount() const { return impl_->routines.size(); }

bool Engine::Impl::resumeRoutine(RunningRoutine& r) {
  auto& p = r.handle.promise();
  p.wait = Routine::WaitKind::None;
  try {
    r.handle.resume();
  } catch (...) {
    p.error = std::current_exception();
  }
  if (p.error) {
    std::string what = "unknown error";
    try {
      std::rethrow_exception(p.error);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    Component* owner = r.owner.get();
    logError("Timed operation on " + (owner ? owner->object().path() : std::string("?")) +
             " failed: " + what);
    r.finished = true;
    if (r.parent) r.parent->waitingForChild = false;
    return false;
  }
  if (r.handle.done()) {
    r.finished = true;
    // A routine waiting for this one goes on in the same frame, as if the wait were a call.
    if (RunningRoutine* parent = r.parent; parent && parent->waitingForChild && !parent->finished) {
      parent->waitingForChild = false;
      r.parent = nullptr;
      if (parent->owner) resumeRoutine(*parent);
    }
    return true;
  }
  armWait(r);
  return true;
}

void Engine::Impl::armWait(RunningRoutine& r) {
  const TimeState& time = engine.time_;
  auto& p = r.handle.promise();
  switch (p.wait) {
    case Routine::WaitKind::GameTime: p.deadline = time.time + p.seconds; break;
    case Routine::WaitKind::RealTime: p.deadline = time.realtime + p.seconds; break;
    case Routine::WaitKind::Child: {
      auto child = std::make_unique<RunningRoutine>();
      child->owner = r.owner;
      child->handle = std::exchange(p.child, {});
      child->parent = &r;
      r.waitingForChild = true;
      RunningRoutine& c = *child;
      routines.push_back(std::move(child));
      resumeRoutine(c);
      break;
    }
    default: break;
  }
}

void Engine::Impl::runRoutines() {
  const TimeState& time = engine.time_;
  const size_t n = routines.size();
  for (size_t i = 0; i < n; ++i) {
    RunningRoutine& r = *routines[i];
    if (r.finished) continue;
    if (!r.owner) {
      r.finished = true;
      continue;
    }
    auto& p = r.handle.promise();
    bool ready = false;
    switch (p.wait) {
      case Routine::WaitKind::GameTime: ready = time.time + kTimeEpsilon >= p.deadline; break;
      case Routine::WaitKind::RealTime: ready = time.realtime + kTimeEpsilon >= p.deadline; break;
      case Routine::WaitKind::Child: ready = !r.waitingForChild; break;
      default: ready = true; break;
    }
    if (ready) resumeRoutine(r);
  }
  // Sweep finished routines; a child whose parent is gone simply runs on alone.
  for (auto& r : routines)
    if (r->finished)
      for (auto& other : routines)
        if (other->parent == r.get()) other->parent = nullptr;
  std::erase_if(routines, [](const std::unique_ptr<RunningRoutine>& r) {
    if (!r->finished) return false;
    if (r->handle) r->handle.destroy();
    return true;
  });
}

void Engine::sendMessage(SceneObject& object, const std::string& name, const OpArg& arg) {
  Ref<SceneObject> alive(&object);
  // Copied because an operation may add or remove components; one that is gone by its turn is
  // skipped.
  std::vector<Ref<Component>> targets;
  for (auto& c : object.components()) targets.emplace_back(c.get());
  for (auto& ref : targets) {
    Component* c = ref.get();
    if (!c || !alive || !c->typeInfo()) continue;
    const OpInfo* op = c->typeInfo()->op(name, arg.kind());
    // Components without such an operation are passed over in silence, whereas calling
    // callOperation directly would log an error.
    if (!op) continue;
    callOperation(*c, name, arg);
  }
}

bool Engine::callOperation(Component& c, const std::string& name, const OpArg& arg) {
  const OpInfo* op = c.typeInfo() ? c.typeInfo()->op(name, arg.kind()) : nullptr;
  if (!op) {
    logError("No operation " + c.typeName() + "." + name + " taking " + argKindName(arg.kind()));
    return false;
  }
  OpArg converted;
  // An operation that takes nothing ignores the argument given. Otherwise the argument must
  // convert to the declared kind, or the call is refused and logged.
  if (op->arg != ArgKind::None && !convertArg(arg, op->arg, op->componentArg, converted)) {
    logError("Operation " + c.typeName() + "." + name + " takes " + argKindName(op->arg) +
             ", not " + argKindName(arg.kind()));
    return false;
  }
  try {
    op->call(c, converted);
  } catch (const std::exception& e) {
    logError(c.typeName() + "." + name + " on " + c.object().path() + ": " + e.what());
    return false;
  } catch (...) {
    logError(c.typeName() + "." + name + " on " + c.object().path() + ": unknown error");
    return false;
  }
  return true;
}

// ---- Behaviour helpers -----------------------------------------------------------------

void Behaviour::invoke(const std::string& op, float delay) { engine().invoke(*this, op, delay); }
bool Behaviour::isInvoking(const std::string& op) const {
  return object().engine().isInvoking(*this, op);
}
void Behaviour::cancelInvoke(const std::string& op) { engine().cancelInvoke(*this, op); }
void Behaviour::startRoutine(const std::string& op) { engine().startRoutine(*this, op); }
void Behaviour::startRoutine(Routine routine) { engine().startRoutine(*this, std::move(routine)); }
// Stops the routines owned by this behaviour, not those of other components on the same object.
void Behaviour::stopAllRoutines() { engine().stopRoutines(*this); }

}  // namespace rw
