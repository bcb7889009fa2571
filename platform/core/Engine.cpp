// The engine's frame bookkeeping. What holds whenever no engine call is under way:
//
// - Objects: `objects_` owns every live object; `objectSlot_[o]` is o's index there. Freeing
//   an object moves the last one into its slot and renumbers that one, so an index is
//   found through the map, never kept. `roots_` holds the parentless objects in id order.
// - Indexes: `byName_` and `byTag_` list every live object under its name and tag, in id
//   (creation) order; `byType_[t]` lists every live component whose type is t or derives
//   from it, in creation order. Objects and components leave them before they are freed.
// - Hook lists: `hookLists_[h]` holds the behaviours whose type overrides hook h (frame,
//   late frame, physics step, GUI) in the order they joined, and `b->hookSlot_[h]` is b's
//   index there, or -1 when b is not listed. A behaviour that leaves nulls its entry and
//   sets `hookListsDirty_`; compactHookLists() closes the gaps and renumbers the slots at
//   the end of a frame and when a scene unloads, never while a pass runs.
// - Dispatch depth: `dispatchDepth_` counts the hook passes under way. While it is above 0
//   no hook list grows or moves: behaviours added meanwhile wait in `pendingHookAdds_`
//   (their slots -1) and join when the last pass ends. So a pass walks its list through a
//   pointer and a count taken when it began.
// - Creation: `pendingCreate_` holds behaviours not yet created (onCreate): all of them
//   while `buildDepth_` is above 0 (a scene or template copy being built; beginBuild and
//   endBuild pair up), and those whose object is inactive until it becomes active.
// - Start: `pendingStart_` holds created behaviours waiting for onStart; the next frame's
//   start pass starts those it held when it began and that are enabled, the rest wait.
// - Destruction: destroy() marks the whole tree as going at once (it reads as inactive)
//   and queues it in `pendingDestroy_`, freed after the frame's last hook; a delayed one
//   waits in `delayedDestroy_` until due. A destroyed component waits in
//   `componentGraveyard_` until the frame ends, since it may be running a hook.
// - The pending lists, delayed destructions, scheduled and timed operations hold what they
//   name by Ref: an entry whose object or component went meanwhile reads unset and is
//   skipped, and a scene unload drops the operations whose owner went with the scene.
// - `g_current` is the engine made or run last; Engine::current() is reached only while
//   one exists.
//
// The invariants a programming error could break are checked with RW_ASSERT.
#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <utility>

#include "platform/core/AppServices.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/SaveFiles.h"
#include "platform/core/TypeRegistry.h"

namespace rw {

namespace {
Engine* g_current = nullptr;
uint64_t g_engines = 0;
constexpr double kTimeEpsilon = 1e-9;

template <class V, class T>
void eraseValue(V& v, const T& value) {
  auto it = std::find(v.begin(), v.end(), value);
  if (it != v.end()) v.erase(it);
}
}  // namespace

Engine::Engine()
    : serial_(++g_engines),
      prefs_(std::make_unique<PreferenceStore>(PreferenceStore::inMemory())),
      saves_(std::make_unique<SaveFiles>(SaveFiles::inMemory())),
      app_(std::make_unique<AppServicesHeadless>()) {
  g_current = this;
}

void Engine::setPrefs(std::unique_ptr<PreferenceStore> prefs) {
  prefs_ = std::move(prefs);
  const auto& file = prefs_->file();
  saves_ = std::make_unique<SaveFiles>(file ? SaveFiles::besidePreferences(*file)
                                            : SaveFiles::inMemory());
}
void Engine::setApp(std::unique_ptr<AppServices> app) { app_ = std::move(app); }

Engine::~Engine() {
  // Objects first: their components may still talk to subsystems while they leave.
  std::vector<SceneObject*> allRoots = roots_;
  for (SceneObject* r : allRoots) destroyTree(r);
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  subsystems_.clear();
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::current() {
  RW_ASSERT(g_current, "Engine::current() is reached only while an engine exists");
  return *g_current;
}
bool Engine::exists() { return g_current != nullptr; }

void Engine::setTimeScale(float s) {
  if (!std::isfinite(s) || s < 0) s = 0;
  time_.timeScale = s;
}

// ---- Frame -----------------------------------------------------------------------

template <class F>
void Engine::guarded(Behaviour& b, const char* hook, F&& f) {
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

  input_.beginFrame();
  for (auto& s : subsystems_) s->beginFrame();
  if (pendingLoad_) performLoad();
  runStarts();
  runPhysics();
  dispatch(Hook::Frame);
  runScheduled();
  runRoutines();
  dispatch(Hook::LateFrame);
  for (auto& s : subsystems_) s->render();
  bool guiRan = false;
  for (auto& s : subsystems_) guiRan = s->gui() || guiRan;
  // Without a GUI service (bare engine tests) onGui still runs once per frame.
  if (!guiRan) dispatch(Hook::Gui);
  for (auto& s : subsystems_) s->endFrame();
  // With time standing still no step can see this frame's presses; they must not fire later.
  input_.endFrame(time_.timeScale > 0);
  runDeferredDestroys();
  componentGraveyard_.clear();
  compactHookLists();
}

void Engine::runFrames(int n, float dt) {
  for (int i = 0; i < n; ++i) frame(dt);
}

template <void (Behaviour::*Fn)()>
void Engine::dispatchList(Hook hook, const char* name) {
  // Behaviours added while the pass runs are held back until it ends (they have not
  // started yet anyway), so the list cannot move under the loop.
  ++dispatchDepth_;
  auto& list = hookLists_[static_cast<int>(hook)];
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
  if (--dispatchDepth_ == 0) flushHookAdds();
}

void Engine::flushHookAdds() {
  RW_ASSERT(dispatchDepth_ == 0, "held-back behaviours join the hook lists after the last pass");
  std::vector<Ref<Behaviour>> adds;
  adds.swap(pendingHookAdds_);
  for (auto& ref : adds)
    if (Behaviour* b = ref.get()) addToHookLists(*b);
}

void Engine::dispatch(Hook hook) {
  switch (hook) {
    case Hook::Frame: dispatchList<&Behaviour::onFrame>(hook, "onFrame"); break;
    case Hook::LateFrame: dispatchList<&Behaviour::onLateFrame>(hook, "onLateFrame"); break;
    case Hook::PhysicsStep: dispatchList<&Behaviour::onPhysicsStep>(hook, "onPhysicsStep"); break;
    case Hook::Gui: dispatchList<&Behaviour::onGui>(hook, "onGui"); break;
    default: break;
  }
}

void Engine::dispatchGui() { dispatch(Hook::Gui); }

namespace {
// The behaviours of an object that take a hook, copied: a hook may add components.
std::vector<Ref<Behaviour>> hookTargets(SceneObject& to, Hook hook) {
  HookMask bit = hookBit(hook);
  std::vector<Ref<Behaviour>> targets;
  for (auto& comp : to.components()) {
    auto* b = dynamic_cast<Behaviour*>(comp.get());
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
      guarded(*b, "onCollisionBegin", [&] { b->onCollisionBegin(c); });
    else
      guarded(*b, "onCollisionStay", [&] { b->onCollisionStay(c); });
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
      guarded(*b, "onTriggerBegin", [&] { b->onTriggerBegin(other); });
    else if (hook == Hook::TriggerStay)
      guarded(*b, "onTriggerStay", [&] { b->onTriggerStay(other); });
    else
      guarded(*b, "onTriggerEnd", [&] { b->onTriggerEnd(other); });
  }
}

void Engine::runStarts() {
  // Components made while starting others start in the same pass only if they were
  // made before it began; the rest wait for the next frame.
  std::vector<Ref<Behaviour>> batch;
  batch.swap(pendingStart_);
  for (auto& ref : batch) {
    Behaviour* b = ref.get();
    if (!b || b->started_) continue;
    if (!b->created_ || !b->isActiveAndEnabled()) {
      pendingStart_.push_back(ref);
      continue;
    }
    b->started_ = true;
    b->refreshRunnable();
    if (b->typeInfo() && (b->typeInfo()->hooks & hookBit(Hook::Start)))
      guarded(*b, "onStart", [b] { b->onStart(); });
  }
}

void Engine::runPhysics() {
  if (time_.timeScale <= 0) return;
  time_.physicsAccumulator += time_.deltaTime;
  int steps = 0;
  const double step = time_.fixedDeltaTime;
  while (time_.timeScale > 0 && time_.physicsAccumulator + kTimeEpsilon >= step &&
         steps < time_.maxStepsPerFrame) {
    time_.inPhysicsStep = true;
    input_.setInPhysicsStep(true);
    dispatch(Hook::PhysicsStep);
    for (auto& s : subsystems_) s->physicsStep(time_.fixedDeltaTime);
    input_.endPhysicsStep();
    input_.setInPhysicsStep(false);
    time_.inPhysicsStep = false;
    time_.physicsAccumulator -= step;
    ++steps;
  }
  // A long frame never builds up a debt of steps that later frames would have to pay.
  if (steps == time_.maxStepsPerFrame && time_.physicsAccumulator > step)
    time_.physicsAccumulator = 0;
}

void Engine::runScheduled() {
  const double now = time_.time;
  std::vector<Scheduled> due;
  auto it = std::stable_partition(scheduled_.begin(), scheduled_.end(),
                                  [now](const Scheduled& s) { return s.due > now + kTimeEpsilon; });
  due.assign(std::make_move_iterator(it), std::make_move_iterator(scheduled_.end()));
  scheduled_.erase(it, scheduled_.end());
  std::sort(due.begin(), due.end(), [](const Scheduled& a, const Scheduled& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (auto& s : due) {
    Behaviour* b = s.owner.get();
    if (!b) continue;
    callOperation(*b, s.op);
  }
}

void Engine::runDeferredDestroys() {
  const double now = time_.time;
  for (auto it = delayedDestroy_.begin(); it != delayedDestroy_.end();) {
    if (!it->object) {
      it = delayedDestroy_.erase(it);
    } else if (it->due <= now + kTimeEpsilon) {
      pendingDestroy_.push_back(it->object);
      it = delayedDestroy_.erase(it);
    } else {
      ++it;
    }
  }
  std::vector<Ref<SceneObject>> batch;
  batch.swap(pendingDestroy_);
  for (auto& ref : batch)
    if (SceneObject* o = ref.get()) destroyTree(o);
}

void Engine::compactHookLists() {
  if (!hookListsDirty_) return;
  RW_ASSERT(dispatchDepth_ == 0, "a hook list never moves while a pass walks it");
  for (int h = 0; h < static_cast<int>(Hook::Count); ++h) {
    auto& list = hookLists_[h];
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
      if (!list[r]) continue;
      list[w] = list[r];
      list[w]->hookSlot_[h] = static_cast<int>(w);
      ++w;
    }
    list.resize(w);
  }
  hookListsDirty_ = false;
}

// ---- Objects --------------------------------------------------------------------------

SceneObject* Engine::createObject(const std::string& name, SceneObject* parent) {
  auto obj = std::unique_ptr<SceneObject>(new SceneObject(*this, name, nextObjectId_++));
  SceneObject* o = obj.get();
  objectSlot_[o] = objects_.size();
  objects_.push_back(std::move(obj));
  byName_[name].push_back(o);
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
    roots_.push_back(o);
  }
  return o;
}

void Engine::beginBuild() { ++buildDepth_; }

void Engine::endBuild() {
  RW_ASSERT(buildDepth_ > 0, "every endBuild closes a beginBuild");
  if (--buildDepth_ == 0) runPendingCreates();
}

SceneObject* CodeTemplate::build(Engine& engine) {
  SceneObject* o = builder_(engine);
  if (o && tag_) o->setTag(*tag_);
  return o;
}

SceneObject* Engine::instantiate(Template& t, Vec3 position, Quat rotation) {
  if (objects_.size() + t.objectCount() > kMaxLiveObjects) {
    if (!overBudgetWarned_)
      logWarning("No copy of template \"" + t.name() + "\" was made: the scene holds " +
                 std::to_string(objects_.size()) + " live objects and may hold at most " +
                 std::to_string(kMaxLiveObjects) + "; copies are refused until some are gone");
    overBudgetWarned_ = true;
    return nullptr;
  }
  // A spawner that refills every gap would warn at each one; warn again only once objects
  // have fallen well below the budget.
  if (objects_.size() < kMaxLiveObjects / 10 * 9) overBudgetWarned_ = false;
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
  for (const TypeInfo* t = c.typeInfo(); t; t = t->base()) byType_[t].push_back(&c);
  c.attached();
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!b) return;
  if (dispatchDepth_ > 0)
    pendingHookAdds_.emplace_back(b);
  else
    addToHookLists(*b);
  pendingCreate_.emplace_back(b);
  if (buildDepth_ == 0) runPendingCreates();
}

void Engine::addToHookLists(Behaviour& b) {
  RW_ASSERT(dispatchDepth_ == 0, "a hook list never grows while a pass walks it");
  HookMask m = b.typeInfo() ? b.typeInfo()->hooks : 0;
  for (Hook h : {Hook::Frame, Hook::LateFrame, Hook::PhysicsStep, Hook::Gui}) {
    int i = static_cast<int>(h);
    if (!(m & hookBit(h))) continue;
    b.hookSlot_[i] = static_cast<int>(hookLists_[i].size());
    hookLists_[i].push_back(&b);
  }
}

void Engine::createNow(Behaviour& b) {
  b.created_ = true;
  pendingStart_.emplace_back(&b);
  if (b.typeInfo() && (b.typeInfo()->hooks & hookBit(Hook::Create)))
    guarded(b, "onCreate", [&b] { b.onCreate(); });
}

void Engine::runPendingCreates() {
  // onCreate may add components or objects; keep going until the list is settled.
  bool progress = true;
  while (progress) {
    progress = false;
    std::vector<Ref<Behaviour>> batch;
    batch.swap(pendingCreate_);
    for (auto& ref : batch) {
      Behaviour* b = ref.get();
      if (!b || b->created_) continue;
      if (!b->object().activeInHierarchy()) {
        pendingCreate_.push_back(ref);
        continue;
      }
      createNow(*b);
      progress = true;
    }
  }
}

void Engine::objectActivationChanged(SceneObject& o) {
  if (o.activeInHierarchy() && buildDepth_ == 0 && !pendingCreate_.empty()) runPendingCreates();
}

namespace {
// Moves an object from one key of a name or tag index to another, keeping creation order.
void reindex(std::unordered_map<std::string, std::vector<SceneObject*>>& index,
             const std::string& oldKey, const std::string& newKey, SceneObject& o) {
  if (auto it = index.find(oldKey); it != index.end()) {
    eraseValue(it->second, &o);
    if (it->second.empty()) index.erase(it);
  }
  auto& list = index[newKey];
  auto pos = std::lower_bound(list.begin(), list.end(), &o,
                              [](SceneObject* a, SceneObject* b) { return a->id() < b->id(); });
  list.insert(pos, &o);
}
}  // namespace

void Engine::objectRenamed(SceneObject& o, const std::string& oldName) {
  reindex(byName_, oldName, o.name(), o);
}

void Engine::objectRetagged(SceneObject& o, const std::string& oldTag) {
  reindex(byTag_, oldTag, o.tag(), o);
}

void Engine::objectReparented(SceneObject& o, Transform* oldParent) {
  bool isRoot = o.transform().parent() == nullptr;
  if (oldParent && isRoot) {
    auto pos = std::lower_bound(roots_.begin(), roots_.end(), &o,
                                [](SceneObject* a, SceneObject* b) { return a->id() < b->id(); });
    roots_.insert(pos, &o);
  } else if (!oldParent && !isRoot) {
    eraseValue(roots_, &o);
  }
  SceneObject* p = o.parent();
  if (p) {
    std::vector<SceneObject*> tree;
    collectTree(o, tree);
    for (auto* t : tree) t->persistent_ = p->persistent_;
  }
  o.refreshActiveInHierarchy(p ? p->activeInHierarchy() : true);
  objectActivationChanged(o);
}

void Engine::keepAcrossLoads(SceneObject* object) {
  if (!object) return;
  SceneObject* root = &object->transform().root()->object();
  std::vector<SceneObject*> tree;
  collectTree(*root, tree);
  for (auto* t : tree) t->persistent_ = true;
}

void Engine::destroy(SceneObject* object, float delay) {
  if (!object || object->destroying_) return;
  if (delay > 0) {
    delayedDestroy_.push_back({Ref<SceneObject>(object), time_.time + delay});
    return;
  }
  std::vector<SceneObject*> tree;
  collectTree(*object, tree);
  for (auto* t : tree) t->destroying_ = true;
  // A doomed object takes no further part in the frame: it reads as inactive until it goes.
  SceneObject* p = object->parent();
  object->refreshActiveInHierarchy(p ? p->activeInHierarchy() : true);
  pendingDestroy_.emplace_back(object);
}

void Engine::destroyImmediate(SceneObject* object) {
  if (object) destroyTree(object);
}

void Engine::destroyComponent(Component* component) {
  if (!component || dynamic_cast<Transform*>(component)) return;
  SceneObject& o = component->object();
  component->detaching();
  removeComponentFromIndexes(*component);
  component->expire();
  auto& list = o.components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() != component) continue;
    // Kept alive until the end of the frame in case it is running a hook right now.
    componentGraveyard_.push_back(std::move(*it));
    list.erase(it);
    break;
  }
}

void Engine::collectTree(SceneObject& o, std::vector<SceneObject*>& out) {
  out.push_back(&o);
  for (Transform* c : o.transform().children()) collectTree(c->object(), out);
}

void Engine::removeComponentFromIndexes(Component& c) {
  for (const TypeInfo* t = c.typeInfo(); t; t = t->base()) {
    auto it = byType_.find(t);
    if (it != byType_.end()) eraseValue(it->second, &c);
  }
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    for (int h = 0; h < static_cast<int>(Hook::Count); ++h) {
      const int slot = std::exchange(b->hookSlot_[h], -1);
      if (slot < 0) continue;  // not listed for this hook, or held back until a pass ends
      RW_ASSERT(static_cast<size_t>(slot) < hookLists_[h].size() && hookLists_[h][slot] == b,
                "a listed behaviour's hook slot holds that behaviour");
      hookLists_[h][slot] = nullptr;
      hookListsDirty_ = true;
    }
  }
}

void Engine::removeFromIndexes(SceneObject& o) {
  if (auto it = byName_.find(o.name()); it != byName_.end()) {
    eraseValue(it->second, &o);
    if (it->second.empty()) byName_.erase(it);
  }
  if (auto it = byTag_.find(o.tag()); it != byTag_.end()) {
    eraseValue(it->second, &o);
    if (it->second.empty()) byTag_.erase(it);
  }
}

void Engine::destroyTree(SceneObject* root) {
  std::vector<SceneObject*> tree;
  collectTree(*root, tree);
  for (auto* o : tree) o->destroying_ = true;
  // Detach from the parent first so the rest of the scene no longer sees the tree.
  if (Transform* p = root->transform().parent()) {
    eraseValue(p->children_, &root->transform());
    root->transform().parent_ = nullptr;
  } else {
    eraseValue(roots_, root);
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
    auto slotIt = objectSlot_.find(o);
    RW_ASSERT(slotIt != objectSlot_.end() && objects_[slotIt->second].get() == o,
              "every live object owns the slot it is indexed under");
    size_t slot = slotIt->second;
    objectSlot_.erase(slotIt);
    if (slot != objects_.size() - 1) {
      std::swap(objects_[slot], objects_.back());
      objectSlot_[objects_[slot].get()] = slot;
    }
    objects_.pop_back();
  }
}

// ---- Lookups -------------------------------------------------------------------------

SceneObject* Engine::findObject(const std::string& name) const {
  auto it = byName_.find(name);
  if (it == byName_.end()) return nullptr;
  for (SceneObject* o : it->second)
    if (!o->destroying_) return o;
  return nullptr;
}

SceneObject* Engine::findActiveObject(const std::string& name) const {
  auto it = byName_.find(name);
  if (it == byName_.end()) return nullptr;
  for (SceneObject* o : it->second)
    if (o->activeInHierarchy()) return o;
  return nullptr;
}

SceneObject* Engine::findWithTag(const std::string& tag) const {
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return nullptr;
  for (SceneObject* o : it->second)
    if (o->activeInHierarchy()) return o;
  return nullptr;
}

void Engine::findAllWithTag(const std::string& tag, std::vector<SceneObject*>& out) const {
  out.clear();
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return;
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
  auto it = byType_.find(info);
  return it == byType_.end() ? none : it->second;
}

Component* Engine::findComponent(const TypeInfo& type, bool includeInactive) const {
  auto it = byType_.find(&type);
  if (it == byType_.end()) return nullptr;
  for (Component* c : it->second)
    if (includeInactive || c->object().activeInHierarchy()) return c;
  return nullptr;
}

// ---- Scenes ---------------------------------------------------------------------------

void Engine::registerScene(SceneEntry entry) {
  if (!entry.name.empty()) sceneIndexByName_[entry.name] = entry.buildIndex;
  scenesByIndex_[entry.buildIndex] = std::move(entry);
}

std::optional<SceneEntry> Engine::resolveScene(const std::string& s) const {
  char* end = nullptr;
  long idx = std::strtol(s.c_str(), &end, 10);
  if (!s.empty() && end && *end == '\0') {
    auto it = scenesByIndex_.find(static_cast<int>(idx));
    if (it != scenesByIndex_.end()) return it->second;
    return std::nullopt;
  }
  if (auto n = sceneIndexByName_.find(s); n != sceneIndexByName_.end())
    return scenesByIndex_.at(n->second);
  if (sceneResolver_) return sceneResolver_(s);
  return std::nullopt;
}

bool Engine::loadScene(int buildIndex) { return loadScene(std::to_string(buildIndex)); }

bool Engine::loadScene(const std::string& nameOrPath) {
  if (!resolveScene(nameOrPath)) {
    logError("Scene \"" + nameOrPath + "\" does not exist; staying in the current scene");
    return false;
  }
  pendingLoad_ = nameOrPath;
  return true;
}

bool Engine::loadSceneNow(const std::string& nameOrIndex) {
  auto entry = resolveScene(nameOrIndex);
  if (!entry) {
    logError("Scene \"" + nameOrIndex + "\" does not exist; staying in the current scene");
    return false;
  }
  return applyLoad(*entry);
}

void Engine::performLoad() {
  std::string which = *pendingLoad_;
  pendingLoad_.reset();
  auto entry = resolveScene(which);
  if (entry) applyLoad(*entry);
}

bool Engine::applyLoad(const SceneEntry& entry) {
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
  activeIndex_ = entry.buildIndex;
  activeName_ = entry.name;
  beginBuild();
  try {
    build(*this);
  } catch (const std::exception& e) {
    logError("Scene \"" + entry.name + "\" failed while building: " + e.what());
  }
  endBuild();
  for (auto& s : subsystems_) s->sceneLoaded();
  lastLoadSeconds_ =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return true;
}

void Engine::unloadActiveScene() {
  for (auto& s : subsystems_) s->sceneUnloading();
  std::vector<SceneObject*> doomed;
  for (SceneObject* r : roots_)
    if (!r->persistent_) doomed.push_back(r);
  for (SceneObject* r : doomed) destroyTree(r);
  // The old scene's scheduled and timed operations go with it.
  std::erase_if(scheduled_, [](const Scheduled& s) { return !s.owner; });
  for (auto& r : routines_)
    if (!r->owner) r->finished = true;
  std::erase_if(delayedDestroy_, [](const DelayedDestroy& d) { return !d.object; });
  std::erase_if(pendingDestroy_, [](const Ref<SceneObject>& o) { return !o; });
  compactHookLists();
  ++sceneGeneration_;
}

// ---- Scheduled and timed operations, messages ----------------------------------------------

void Engine::invoke(Behaviour& owner, const std::string& op, float delay) {
  if (!owner.typeInfo() || !owner.typeInfo()->hasOp(op)) {
    logError("Cannot schedule " + owner.typeName() + "." + op + ": no such operation");
    return;
  }
  scheduled_.push_back(
      {Ref<Behaviour>(&owner), op, time_.time + std::max(0.f, delay), scheduleSeq_++});
}

bool Engine::isInvoking(const Behaviour& owner, const std::string& op) const {
  return std::any_of(scheduled_.begin(), scheduled_.end(),
                     [&](const Scheduled& s) { return s.owner.get() == &owner && s.op == op; });
}

void Engine::cancelInvoke(Behaviour& owner, const std::string& op) {
  std::erase_if(scheduled_, [&](const Scheduled& s) {
    return s.owner.get() == &owner && (op.empty() || s.op == op);
  });
}

void Engine::startRoutine(Component& owner, Routine routine) {
  if (!routine) return;
  auto r = std::make_unique<RunningRoutine>();
  r->owner = Ref<Component>(&owner);
  r->handle = routine.release();
  RunningRoutine& ref = *r;
  routines_.push_back(std::move(r));
  resumeRoutine(ref);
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
  for (auto& r : routines_)
    if (r->owner.get() == &owner) r->finished = true;
}

bool Engine::resumeRoutine(RunningRoutine& r) {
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

void Engine::armWait(RunningRoutine& r) {
  auto& p = r.handle.promise();
  switch (p.wait) {
    case Routine::WaitKind::GameTime: p.deadline = time_.time + p.seconds; break;
    case Routine::WaitKind::RealTime: p.deadline = time_.realtime + p.seconds; break;
    case Routine::WaitKind::Child: {
      auto child = std::make_unique<RunningRoutine>();
      child->owner = r.owner;
      child->handle = std::exchange(p.child, {});
      child->parent = &r;
      r.waitingForChild = true;
      RunningRoutine& c = *child;
      routines_.push_back(std::move(child));
      resumeRoutine(c);
      break;
    }
    default: break;
  }
}

void Engine::runRoutines() {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RunningRoutine& r = *routines_[i];
    if (r.finished) continue;
    if (!r.owner) {
      r.finished = true;
      continue;
    }
    auto& p = r.handle.promise();
    bool ready = false;
    switch (p.wait) {
      case Routine::WaitKind::GameTime: ready = time_.time + kTimeEpsilon >= p.deadline; break;
      case Routine::WaitKind::RealTime: ready = time_.realtime + kTimeEpsilon >= p.deadline; break;
      case Routine::WaitKind::Child: ready = !r.waitingForChild; break;
      default: ready = true; break;
    }
    if (ready) resumeRoutine(r);
  }
  // Sweep finished routines; a child whose parent is gone simply runs on alone.
  for (auto& r : routines_)
    if (r->finished)
      for (auto& other : routines_)
        if (other->parent == r.get()) other->parent = nullptr;
  std::erase_if(routines_, [](const std::unique_ptr<RunningRoutine>& r) {
    if (!r->finished) return false;
    if (r->handle) r->handle.destroy();
    return true;
  });
}

void Engine::sendMessage(SceneObject& object, const std::string& name, const OpArg& arg) {
  Ref<SceneObject> alive(&object);
  std::vector<Ref<Component>> targets;
  for (auto& c : object.components()) targets.emplace_back(c.get());
  for (auto& ref : targets) {
    Component* c = ref.get();
    if (!c || !alive || !c->typeInfo()) continue;
    const OpInfo* op = c->typeInfo()->op(name, arg.kind());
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
void Behaviour::stopAllRoutines() { engine().stopRoutines(*this); }

}  // namespace rw
