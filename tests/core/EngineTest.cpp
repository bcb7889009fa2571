/*
 * Tests an engine end to end with GoogleTest: frame order, scene loads, delayed calls and
 * coroutines, object lifetime, lookups, the type registry, random numbers, touch input and the
 * opening of web addresses. The fixture builds a fresh Engine for each of its tests, while the
 * type registry, the event list and the log record are shared by the whole process, so types are
 * registered once and the other two are cleared before each fixture test. Small behaviours write
 * what happens to them into the event list or into counters. A test then advances time by calling
 * frame or runFrames with a fixed step and compares the record with what it expects.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#include "platform/core/AppServices.h"
#include "platform/core/CoreModule.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/Input.h"

using namespace rw;

namespace {
// Entries read "label:hook" in call order, across all recorders of a test. SetUp empties the list,
// and some tests clear it again midway to leave earlier frames out of a count.
std::vector<std::string> g_events;

// Records every hook it receives, so the order of one frame is asserted in one place.
class LifecycleRecorder : public Behaviour {
 public:
  // Empty until the test sets it, which happens after addComponent has returned. On an active
  // object outside a scene or template build, onCreate has already run by then and is recorded as
  // plain ":create"; during a build, or on an inactive object, creation waits and the label is in
  // place.
  std::string label;
  void onCreate() override { g_events.push_back(label + ":create"); }
  void onStart() override { g_events.push_back(label + ":start"); }
  void onFrame() override { g_events.push_back(label + ":frame"); }
  void onLateFrame() override { g_events.push_back(label + ":late"); }
  void onPhysicsStep() override { g_events.push_back(label + ":step"); }
  void onGui() override { g_events.push_back(label + ":gui"); }
  void Ping() { g_events.push_back(label + ":ping"); }
  void Damage(float amount) {
    // The cast to int keeps the entry short: 7 is recorded as "damage 7", where to_string of the
    // float would give "7.000000".
    g_events.push_back(label + ":damage " + std::to_string(int(amount)));
  }
};

// Overrides only onFrame; nothing else may be called on it.
class FrameOnly : public Behaviour {
 public:
  int frames = 0;
  void onFrame() override { ++frames; }
};

// Turns delayed calls and coroutines into counters, so a test can tell which clock each of them
// waits on.
class Timed : public Behaviour {
 public:
  int fired = 0;
  int routineSteps = 0;
  bool realDone = false;
  void Fire() { ++fired; }
  // Waits on game time, so with a time scale of 0 the counter stays at 0 however many frames run.
  Routine GameWait() {
    co_await WaitSeconds{1.0};
    ++routineSteps;
  }
  // Waits on real time and therefore finishes even while the time scale is 0.
  Routine RealWait() {
    co_await WaitRealSeconds{0.5};
    realDone = true;
  }
  // Suspended until Inner has run to its end. Both add one to the same counter, so a finished
  // Outer leaves it at 2.
  Routine Outer() {
    co_await Inner();
    ++routineSteps;
  }
  // Not registered by name, since it is reached only through the co_await in Outer. It takes two
  // frames after the start to finish.
  Routine Inner() {
    co_await NextFrame{};
    co_await NextFrame{};
    ++routineSteps;
  }
};

class Spawner : public Behaviour {
 public:
  // Has to be set before the first frame, because onFrame dereferences it without a check.
  std::shared_ptr<Template> tmpl;
  bool spawned = false;
  void onFrame() override {
    // Limits the spawner to one copy, as onFrame runs again in later frames.
    if (spawned) return;
    spawned = true;
    engine().instantiate(*tmpl, {1, 2, 3}, Quat::identity());
    // Recorded after instantiate has returned, so an entry of the copy that stands before it must
    // have been made inside that call.
    g_events.push_back("spawned");
  }
};

// One field for each kind of value the JSON test goes through: an object reference, a whole
// number, a fraction and a list.
class Holder : public Behaviour {
 public:
  Ref<SceneObject> target;
  int32_t count = 0;
  // 1.5 is exact in binary, so the float read back compares equal to the double in the expected
  // JSON.
  float speed = 1.5f;
  std::vector<int32_t> list;
};

// Counts the presses of Space that its physics steps see.
class StepPresses : public Behaviour {
 public:
  int seen = 0;
  // Adds 1 for a step in which the press is visible and 0 otherwise, so a press seen by two steps
  // would count twice.
  void onPhysicsStep() override { seen += engine().input().getKeyDown(Key::Space); }
};

// The registry writes through this variable's address, so it lives at namespace scope and not
// inside the test.
int32_t g_static = 0;
// The modules this test runs on, then its own behaviours.
void registerTypes() {
  registerCoreTypes();
  RW_REGISTER_TYPE(LifecycleRecorder, Behaviour, [](TypeBuilder<LifecycleRecorder>& t) {
    t.field(RW_MEMBER(label));
    t.op(RW_MEMBER(Ping));
    t.op(RW_MEMBER(Damage));
  });
  // A null builder registers a type without fields or named operations. Its hooks are still worked
  // out from what the class overrides.
  RW_REGISTER_TYPE(FrameOnly, Behaviour, nullptr);
  RW_REGISTER_TYPE(Timed, Behaviour, [](TypeBuilder<Timed>& t) {
    t.op(RW_MEMBER(Fire));
    // Registered as a routine and not as an operation, so that startRoutine can find it by name.
    t.routine(RW_MEMBER(GameWait));
    t.routine(RW_MEMBER(RealWait));
    t.routine(RW_MEMBER(Outer));
  });
  RW_REGISTER_TYPE(Spawner, Behaviour, nullptr);
  RW_REGISTER_TYPE(StepPresses, Behaviour, nullptr);
  RW_REGISTER_TYPE(Holder, Behaviour, [](TypeBuilder<Holder>& t) {
    t.field(RW_MEMBER(target));
    t.field(RW_MEMBER(count));
    t.field(RW_MEMBER(speed));
    t.field(RW_MEMBER(list));
  });
}

class EngineTest : public testing::Test {
 protected:
  // GoogleTest calls this once before the first test of the suite. The registry outlives each
  // test's engine, so registering in SetUp would add the same types again for each test.
  static void SetUpTestSuite() { registerTypes(); }
  // The engine member is new for each test, but the event list and the log are not, so leftovers
  // of the previous test are removed here.
  void SetUp() override {
    g_events.clear();
    LogRecord::instance().clear();
  }
  LifecycleRecorder* recorder(SceneObject* o, const std::string& label) {
    auto* r = o->addComponent<LifecycleRecorder>();
    r->label = label;
    return r;
  }
  // Wraps a plain build function in the loader form the engine takes. This loader leaves the error
  // text alone and hands back the function, so such a scene has no load error; the failing scene
  // further down registers its own loader instead.
  void registerScene(int index, const std::string& name, std::function<void(Engine&)> build) {
    engine.registerScene({index, name, [build](std::string&) { return build; }});
  }
  // Drops an entry that contains the text anywhere, not just at its end, so a label containing it
  // would be dropped as well.
  std::vector<std::string> eventsWithout(const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& e : g_events)
      if (e.find(suffix) == std::string::npos) out.push_back(e);
    return out;
  }
  Engine engine;
  const float dt = 1.f / 50.f;  // exactly one physics step per frame
};
}  // namespace

TEST_F(EngineTest, OneFrameRunsHooksInOrder) {
  registerScene(0, "a", [](Engine& e) {
    auto* a = e.createObject("A");
    auto* b = e.createObject("B");
    // The label is set after addComponent and still shows in "a:create", because creation waits
    // until the whole scene has been built.
    a->addComponent<LifecycleRecorder>()->label = "a";
    b->addComponent<LifecycleRecorder>()->label = "b";
  });
  // The scene is named by its index written as text; other tests pass the scene's name to the same
  // call.
  ASSERT_TRUE(engine.loadSceneNow("0"));
  engine.frame(dt);
  // Every create of the scene precedes every start.
  std::vector<std::string> want = {"a:create", "b:create", "a:start", "b:start", "a:step", "b:step",
                                   "a:frame",  "b:frame",  "a:late",  "b:late",  "a:gui",  "b:gui"};
  EXPECT_EQ(g_events, want);
}

TEST_F(EngineTest, SceneLoadRunsAllCreatesBeforeStartsAndDropsOldScene) {
  registerScene(0, "first", [this](Engine& e) { recorder(e.createObject("Old"), "old"); });
  registerScene(1, "second", [](Engine& e) {
    for (const char* n : {"x", "y"}) {
      auto* o = e.createObject(n);
      o->addComponent<LifecycleRecorder>();
      o->addComponent<LifecycleRecorder>();
    }
  });
  ASSERT_TRUE(engine.loadSceneNow("first"));
  engine.frame(dt);
  Ref<SceneObject> old = engine.findObject("Old");
  ASSERT_TRUE(old);
  // Only queues the load. The old object stays valid until the next frame carries out the switch,
  // which the handle shows before and after.
  engine.loadScene(1);
  EXPECT_TRUE(old) << "a load waits for the next frame";
  g_events.clear();
  engine.frame(dt);
  EXPECT_FALSE(old);
  EXPECT_EQ(engine.activeSceneIndex(), 1);
  // Two objects with two components each give four creates and four starts, hence eight entries.
  // The labels were never set, so they read ":create" and ":start"; the frame hooks that follow
  // are cut off.
  std::vector<std::string> head(g_events.begin(), g_events.begin() + 8);
  EXPECT_EQ(head, (std::vector<std::string>{":create", ":create", ":create", ":create", ":start",
                                            ":start", ":start", ":start"}));
}

TEST_F(EngineTest, FailedLoadKeepsTheCurrentScene) {
  registerScene(0, "good", [](Engine& e) { e.createObject("Keep"); });
  // A loader reports failure by filling in the error text and returning an empty function. The
  // engine learns this before the current scene is given up, which is why "Keep" is still found
  // afterwards.
  engine.registerScene({1, "bad", [](std::string& err) -> std::function<void(Engine&)> {
                          err = "broken.json: /Root: unknown component type \"Nope\"";
                          return nullptr;
                        }});
  ASSERT_TRUE(engine.loadSceneNow("0"));
  engine.loadScene(1);
  engine.frame(dt);
  EXPECT_NE(engine.findObject("Keep"), nullptr);
  EXPECT_EQ(engine.activeSceneIndex(), 0);
  auto& log = LogRecord::instance().entries();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().level, LogLevel::Error);
  EXPECT_NE(log.back().text.find("unknown component type"), std::string::npos);
  // No scene has index 7, so the call itself refuses; no frame is needed to find out.
  EXPECT_FALSE(engine.loadScene(7));
}

TEST_F(EngineTest, HooksNotOverriddenAreNeverCalled) {
  const TypeInfo* t = TypeRegistry::global().find<FrameOnly>();
  ASSERT_NE(t, nullptr);
  // Compares the whole mask, so a bit set for a hook the class merely inherits would fail the test
  // too.
  EXPECT_EQ(t->hooks, hookBit(Hook::Frame));
  auto* o = engine.createObject("F");
  auto* f = o->addComponent<FrameOnly>();
  engine.runFrames(3, dt);
  EXPECT_EQ(f->frames, 3);
}

TEST_F(EngineTest, TimeScaleZeroFreezesGameTimeButNotFramesOrRealTime) {
  auto* o = engine.createObject("T");
  recorder(o, "r");
  auto* timed = o->addComponent<Timed>();
  engine.frame(dt);
  // All three waits begin while time still runs. In the 60 frozen frames 1.2 s of real time pass,
  // enough for the 0.5 s real wait, while the 0.1 s call and the 1 s game wait make no progress.
  timed->invoke("Fire", 0.1f);
  timed->startRoutine("GameWait");
  timed->startRoutine("RealWait");
  engine.setTimeScale(0);
  // Removes the hooks of the first frame, so the counts below cover exactly the 60 frozen frames.
  g_events.clear();
  double t0 = engine.time().time;
  engine.runFrames(60, dt);  // 1.2 s of real time
  EXPECT_EQ(engine.time().time, t0);
  EXPECT_EQ(timed->fired, 0);
  EXPECT_EQ(timed->routineSteps, 0);
  EXPECT_TRUE(timed->realDone);
  auto count = [](const std::string& what) {
    return std::count(g_events.begin(), g_events.end(), what);
  };
  EXPECT_EQ(count("r:step"), 0);
  EXPECT_EQ(count("r:frame"), 60);
  EXPECT_EQ(count("r:gui"), 60);
  engine.setTimeScale(1);
  // Another 60 frames give 1.2 s of game time, which is past both the 0.1 s delay and the 1 s
  // wait.
  engine.runFrames(60, dt);
  EXPECT_EQ(timed->fired, 1);
  EXPECT_EQ(timed->routineSteps, 1);
}

TEST_F(EngineTest, StepsSeeEveryPressOnceButNotOneMadeWhileTimeStoodStill) {
  auto* counter = engine.createObject("Keys")->addComponent<StepPresses>();
  const float fps60 = 1.f / 60.f;  // some frames run no 0.02 s step, none runs two
  // One press over two frames: down in the first, up in the second. When the first frame runs no
  // physics step, the press has to be held over for the next step although the key is already up
  // again.
  auto tap = [&] {
    engine.input().feedKey(Key::Space, true);
    engine.frame(fps60);
    engine.input().feedKey(Key::Space, false);
    engine.frame(fps60);
  };
  engine.frame(fps60);
  // Twelve taps take 24 frames, or 0.4 s, in which about 20 steps run. Some presses therefore fall
  // on a frame without a step.
  for (int i = 0; i < 12; ++i) tap();  // presses land on frames with and without a step
  // Three more frames are 0.05 s, enough for a step to pick up the last press.
  engine.runFrames(3, fps60);
  EXPECT_EQ(counter->seen, 12) << "every press exactly once";

  // No step runs at scale 0, so the tap has none to be seen by. It must be dropped and not held
  // over, or the first step after time resumes would count it and give 13.
  engine.setTimeScale(0);
  tap();
  engine.runFrames(10, fps60);
  engine.setTimeScale(1);
  engine.runFrames(10, fps60);
  EXPECT_EQ(counter->seen, 12) << "a press made while time stood still never fires";
  tap();
  engine.runFrames(3, fps60);
  EXPECT_EQ(counter->seen, 13) << "and once time runs, presses count again";
}

TEST_F(EngineTest, ScheduledOperationRunsWhenItsDelayHasPassed) {
  auto* timed = engine.createObject("T")->addComponent<Timed>();
  engine.frame(1.f / 60);
  timed->invoke("Fire", 1.0f);
  int frames = 0;
  // Sixty frames of 1/60 s make up the one second. The limit of 200 ends the loop if the call
  // never fires, and the count below then fails.
  while (timed->fired == 0 && frames < 200) {
    engine.frame(1.f / 60);
    ++frames;
  }
  EXPECT_EQ(frames, 60);
}

TEST_F(EngineTest, RoutineAwaitsAnotherRoutine) {
  auto* timed = engine.createObject("T")->addComponent<Timed>();
  engine.frame(dt);
  // The routine runs up to its first wait inside this call. The next frame resumes it to the
  // second wait and the one after that ends it; if it began only in the next frame, a third would
  // be needed.
  timed->startRoutine("Outer");
  engine.frame(dt);
  EXPECT_EQ(timed->routineSteps, 0);
  engine.frame(dt);
  EXPECT_EQ(timed->routineSteps, 2) << "inner ended in its second frame, outer went on at once";
  EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(EngineTest, SceneUnloadDropsScheduledAndTimedOperations) {
  Timed* timed = nullptr;
  // The build function runs inside loadSceneNow, so the pointer captured by reference is set by
  // the time that call returns.
  registerScene(0, "a", [&](Engine& e) { timed = e.createObject("T")->addComponent<Timed>(); });
  registerScene(1, "b", [](Engine& e) { e.createObject("Other"); });
  ASSERT_TRUE(engine.loadSceneNow("0"));
  engine.frame(dt);
  timed->invoke("Fire", 0.5f);
  timed->startRoutine("GameWait");
  EXPECT_EQ(engine.scheduledCount(), 1u);
  EXPECT_EQ(engine.routineCount(), 1u);
  engine.loadScene(1);
  // This frame swaps the scenes and destroys the component, so "timed" must not be used from here
  // on. The rest of the test asks the engine for its counts instead.
  engine.frame(dt);
  EXPECT_EQ(engine.scheduledCount(), 0u);
  // 100 frames are 2 s, past both the 0.5 s delay and the 1 s wait, so a leftover would have come
  // due within them.
  engine.runFrames(100, dt);
  EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(EngineTest, DestroyedObjectHandlesReadUnset) {
  auto* parent = engine.createObject("P");
  auto* child = engine.createObject("C", parent);
  // A handle notices that its object is gone, where the raw pointers above would dangle. The child
  // and its component are never destroyed by name; they go with the parent.
  Ref<SceneObject> p(parent), c(child);
  Ref<LifecycleRecorder> comp(recorder(child, "c"));
  engine.destroy(parent);
  EXPECT_TRUE(p) << "destruction waits for the end of the frame";
  engine.frame(dt);
  EXPECT_FALSE(p);
  EXPECT_FALSE(c);
  EXPECT_FALSE(comp);
  EXPECT_EQ(engine.findObject("C"), nullptr);

  auto* late = engine.createObject("Late");
  Ref<SceneObject> l(late);
  engine.destroy(late, 0.5f);
  // 20 frames are 0.4 s, short of the 0.5 s delay. Ten more bring it to 0.6 s, and the object is
  // gone.
  engine.runFrames(20, dt);
  EXPECT_TRUE(l);
  engine.runFrames(10, dt);
  EXPECT_FALSE(l);
}

TEST_F(EngineTest, TemplateCopyMadeDuringFrameStartsBeforeItsFirstFrame) {
  auto tmpl = std::make_shared<CodeTemplate>("Copy", [this](Engine& e) {
    auto* o = e.createObject("Copy");
    recorder(o, "copy");
    return o;
  });
  auto* s = engine.createObject("S")->addComponent<Spawner>();
  // Set before the first frame, in which the spawner uses it.
  s->tmpl = tmpl;
  // The first frame creates the copy but gives it no start and no late hook, even though the late
  // phase comes after the frame hook that spawned it. The second frame starts it and then runs its
  // step, frame and late hooks.
  engine.frame(dt);
  engine.frame(dt);
  auto ev = eventsWithout(":gui");
  // Created at once, started at the next frame before any of its frame hooks.
  std::vector<std::string> want = {"copy:create", "spawned",    "copy:start",
                                   "copy:step",   "copy:frame", "copy:late"};
  EXPECT_EQ(ev, want);
  SceneObject* copy = engine.findObject("Copy");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().position(), (Vec3{1, 2, 3}));
}

TEST_F(EngineTest, InactiveObjectsAreCreatedWhenFirstActivated) {
  auto* o = engine.createObject("Hidden");
  // Switched off before the component is added; on an active object onCreate would run inside
  // addComponent. As creation waits for activation here, the label is already set and the entry
  // reads "h:create".
  o->setActive(false);
  recorder(o, "h");
  engine.runFrames(2, dt);
  EXPECT_TRUE(g_events.empty());
  o->setActive(true);
  engine.frame(dt);
  EXPECT_EQ(g_events.front(), "h:create");
  EXPECT_EQ(g_events[1], "h:start");
}

TEST_F(EngineTest, MessagesReachEveryComponentAndNeedNoReceiver) {
  auto* o = engine.createObject("M");
  recorder(o, "one");
  recorder(o, "two");
  o->addComponent<FrameOnly>();
  // The whole number 7 is converted to the float that Damage takes. The FrameOnly component has no
  // such operation and is passed over without harm to the other two.
  engine.sendMessage(*o, "Damage", OpArg(int32_t(7)));
  engine.sendMessage(*o, "NobodyListens", OpArg(1.f));
  // The creates carry no label because they ran inside addComponent, before recorder() could set
  // one.
  EXPECT_EQ(g_events,
            (std::vector<std::string>{":create", ":create", "one:damage 7", "two:damage 7"}));
}

TEST_F(EngineTest, LookupsByNameTagAndType) {
  auto* a = engine.createObject("Boat");
  a->setTag("Player");
  auto* b = engine.createObject("Boat");
  b->setTag("Player");
  auto* c = engine.createObject("Rock");
  c->setTag("Boundary");
  // From here on the first "Boat" is inactive. Lookup by plain name still returns it, while the
  // active lookup and both tag lookups skip it and reach the second.
  a->setActive(false);
  EXPECT_EQ(engine.findObject("Boat"), a) << "active or not, first by creation";
  EXPECT_EQ(engine.findActiveObject("Boat"), b);
  EXPECT_EQ(engine.findWithTag("Player"), b);
  EXPECT_EQ(engine.findAllWithTag("Player"), (std::vector<SceneObject*>{b}));
  // The tag index has to follow a change of tag: the rock joins the "Player" list after b, in
  // creation order, and "Boundary" is left empty.
  c->setTag("Player");
  EXPECT_EQ(engine.findAllWithTag("Player"), (std::vector<SceneObject*>{b, c}));
  EXPECT_TRUE(engine.findAllWithTag("Boundary").empty());
  b->setName("Renamed");
  EXPECT_EQ(engine.findObject("Renamed"), b);
  auto* rec = recorder(c, "r");
  EXPECT_EQ(engine.findComponent<LifecycleRecorder>(), rec);
  EXPECT_EQ(engine.findComponent<Behaviour>(), rec) << "found through its base type";
}

TEST_F(EngineTest, RegistryReadsAndWritesFieldsAsJson) {
  // Resolves references for this test only: "/Target" loses its slash and is looked up by name,
  // which is enough for root objects. A path must not be empty, since substr(1) would throw. The
  // check methods return an error text, where empty means the reference is good.
  struct Resolver : RefResolver {
    Engine& e;
    explicit Resolver(Engine& en) : e(en) {}
    std::string checkObject(const std::string& p) override {
      return resolveObject(p) ? "" : "no object at path " + p;
    }
    SceneObject* resolveObject(const std::string& p) override { return e.findObject(p.substr(1)); }
    std::string checkComponent(const std::string&, std::type_index) override { return ""; }
    Component* resolveComponent(const std::string&, std::type_index) override { return nullptr; }
    std::shared_ptr<Asset> resolveAsset(std::type_index, const std::string&) override { return {}; }
    std::shared_ptr<Template> resolveTemplate(const std::string&) override { return {}; }
  } resolver(engine);
  auto* o = engine.createObject("H");
  auto* target = engine.createObject("Target");
  auto* h = o->addComponent<Holder>();
  const TypeInfo* t = h->typeInfo();
  // Called on the spot, so "names" is the list itself. The comparison also fixes the order, which
  // is that of the registration calls.
  auto names = [&] {
    std::vector<std::string> n;
    for (auto* f : t->fields()) n.push_back(f->name);
    return n;
  }();
  EXPECT_EQ(names, (std::vector<std::string>{"target", "count", "speed", "list"}));
  EXPECT_EQ(t->field("speed")->get(*h), Json(1.5));
  EXPECT_EQ(t->field("target")->get(*h), Json(nullptr));
  // set returns an empty text on success and the reason for a refusal otherwise, so the checks
  // compare with "".
  EXPECT_EQ(t->field("count")->set(h, Json(3), resolver), "");
  EXPECT_EQ(t->field("target")->set(h, Json{{"path", "/Target"}}, resolver), "");
  EXPECT_EQ(t->field("list")->set(h, Json::array({1, 2}), resolver), "");
  EXPECT_EQ(h->count, 3);
  EXPECT_EQ(h->target.get(), target);
  EXPECT_EQ(h->list, (std::vector<int32_t>{1, 2}));
  // A reference is written back in the form it is read from, an object with a path, so a value
  // obtained by get can be passed to set again.
  EXPECT_EQ(t->field("target")->get(*h), (Json{{"path", "/Target"}}));
  // Wrong types and dangling references are refused and leave the value alone.
  EXPECT_NE(t->field("count")->set(h, Json("x"), resolver), "");
  // A fraction is refused for a whole-number field and not cut down to 1.
  EXPECT_NE(t->field("count")->set(h, Json(1.5), resolver), "");
  EXPECT_NE(t->field("target")->set(h, Json{{"path", "/Nothing"}}, resolver), "");
  // The first element is valid and the second is not. The whole list is refused, and the field
  // keeps {1, 2} without being left half filled with {1}.
  EXPECT_NE(t->field("list")->set(h, Json::array({1, "a"}), resolver), "");
  EXPECT_EQ(h->count, 3);
  EXPECT_EQ(h->list, (std::vector<int32_t>{1, 2}));

  // Statics belong to no object, so they are found by a full name and set without a target
  // instance.
  TypeRegistry::global().addStatic("Holder.Shared", &g_static);
  auto* s = TypeRegistry::global().findStatic("Holder.Shared");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->set(Json(4), resolver), "");
  EXPECT_EQ(g_static, 4);
  EXPECT_EQ(s->get(), Json(4));
}

TEST_F(EngineTest, OperationsByNameConvertArgumentsAndReportMissingOnes) {
  auto* r = recorder(engine.createObject("O"), "o");
  EXPECT_TRUE(engine.callOperation(*r, "Ping"));
  EXPECT_TRUE(engine.callOperation(*r, "Damage", OpArg(int32_t(3))));
  // The next two calls are meant to fail, so their messages are kept from the output. The record
  // is shared by the whole process, which is why the echo is switched on again right after.
  LogRecord::instance().setEcho(false);
  EXPECT_FALSE(engine.callOperation(*r, "Nope"));
  EXPECT_FALSE(engine.callOperation(*r, "Damage", OpArg("text")));
  LogRecord::instance().setEcho(true);
  // The last event is still the earlier call: the text argument was refused before Damage ran.
  EXPECT_EQ(g_events.back(), "o:damage 3");
}

TEST_F(EngineTest, ObjectsKeptAcrossLoadsSurviveAndStayFindable) {
  registerScene(0, "a", [](Engine& e) {
    auto* keep = e.createObject("Keeper");
    e.createObject("Child", keep);
    // Only the root is marked; the child stays because its parent does. Scene "b" builds nothing,
    // so what is found after the load can only come from scene "a".
    e.keepAcrossLoads(keep);
    e.createObject("Gone");
  });
  registerScene(1, "b", [](Engine&) {});
  ASSERT_TRUE(engine.loadSceneNow("0"));
  engine.loadScene("b");
  engine.frame(dt);
  EXPECT_NE(engine.findObject("Keeper"), nullptr);
  EXPECT_NE(engine.findObject("Child"), nullptr);
  EXPECT_EQ(engine.findObject("Gone"), nullptr);
  EXPECT_EQ(engine.activeSceneName(), "b");
}

TEST_F(EngineTest, TransformsConvertBetweenLocalAndWorld) {
  auto* p = engine.createObject("P");
  auto* c = engine.createObject("C", p);
  p->transform().setPosition({10, 0, 0});
  p->transform().setRotation(Quat::euler(0, 90, 0));
  p->transform().setLocalScale({2, 2, 2});
  c->transform().setLocalPosition({0, 0, 1});
  Vec3 w = c->transform().position();
  // The child's local (0, 0, 1) is scaled by 2 to (0, 0, 2), turned 90 degrees about y to (2, 0,
  // 0) and moved by the parent's 10 to (12, 0, 0). The inverse takes these steps backwards and
  // arrives at z = 1.
  EXPECT_NEAR(w.x, 12.f, 1e-4f);
  EXPECT_NEAR(w.z, 0.f, 1e-4f);
  Vec3 back = p->transform().inverseTransformPoint(w);
  EXPECT_NEAR(back.z, 1.f, 1e-4f);
  uint64_t v = c->transform().version();
  p->transform().setPosition({0, 0, 0});
  EXPECT_GT(c->transform().version(), v) << "moving a parent moves the child";
  // Detaching keeps the world position. The parent is at the origin by now, so the child stays at
  // x = 2, the scaled and turned offset, and becomes the last root.
  c->transform().setParent(nullptr);
  EXPECT_EQ(engine.roots().back(), c);
  EXPECT_NEAR(c->transform().position().x, 2.f, 1e-4f);
}

TEST_F(EngineTest, ExceptionsInHooksAreLoggedAndTheFrameGoesOn) {
  struct Thrower : Behaviour {
    void onFrame() override { throw std::runtime_error("boom"); }
  };
  TypeRegistry::global().add<Thrower, Behaviour>("Thrower", nullptr);
  auto* o = engine.createObject("X");
  o->addComponent<Thrower>();
  // Added after the component that throws and on the same object, so its count of 1 shows that the
  // exception ended just that one hook call and not the rest of the frame.
  auto* after = o->addComponent<FrameOnly>();
  LogRecord::instance().setEcho(false);
  engine.frame(dt);
  LogRecord::instance().setEcho(true);
  EXPECT_EQ(after->frames, 1);
  EXPECT_NE(LogRecord::instance().entries().back().text.find("boom"), std::string::npos);
}

// A programming error stops the process at the fault and says which invariant it broke.
TEST(EngineInvariantsDeathTest, ABrokenInvariantAbortsWithItsReason) {
#ifdef RINGWAKE_NO_ASSERTS
  GTEST_SKIP() << "this build compiles the invariant checks out";
#endif
  // This style runs the test binary again for each death check instead of continuing in a bare
  // fork, which matters once other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The first check needs a process without an engine, which is why this test does not use the
  // fixture that owns one.
  ASSERT_FALSE(Engine::exists());
  // The expected text is a regular expression, so the parentheses of "current()" are escaped.
  EXPECT_DEATH(Engine::current(),
               "invariant broken: Engine::current\\(\\) is reached only "
               "while an engine exists");
  Engine engine;
  // The statement runs in the child process; the engine of this process is not touched by the
  // abort.
  EXPECT_DEATH(engine.endBuild(), "invariant broken: every endBuild closes a beginBuild");
}

TEST(Random, RangesAndSeeds) {
  Random::setSeed(42);
  int32_t first = Random::range(0, 1000);
  Random::setSeed(42);
  EXPECT_EQ(Random::range(0, 1000), first);
  // An empty range gives its lower bound.
  EXPECT_EQ(Random::range(5, 5), 5);
  for (int i = 0; i < 1000; ++i) {
    int32_t v = Random::range(0, 3);
    // The whole-number range leaves out its upper bound, while the float range below may return
    // it.
    EXPECT_TRUE(v >= 0 && v < 3);
    float f = Random::range(-1.f, 2.f);
    EXPECT_TRUE(f >= -1.f && f <= 2.f);
  }
}

TEST(Random, WholeNumbersComeEvenlyOverAnyRange) {
  Random::setSeed(3);
  int counts[3] = {};
  for (int i = 0; i < 30000; ++i) ++counts[Random::range(0, 3)];
  // A fair draw puts 30000 / 3 = 10000 in each slot with a standard deviation of about 82, so 500
  // is a wide margin. The fixed seed makes the outcome the same on each run.
  for (int c : counts) EXPECT_NEAR(c, 10000, 500);
  // The widest range there is, and ranges reaching below zero.
  bool negative = false, positive = false;
  // The width of this range is 2^32 - 1, which does not fit in int32_t, so a plain signed
  // subtraction of the bounds would overflow. Requiring both signs shows that the draw really
  // covers both halves.
  for (int i = 0; i < 100; ++i) {
    const int32_t v =
        Random::range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    negative = negative || v < 0;
    positive = positive || v > 0;
    EXPECT_LT(v, std::numeric_limits<int32_t>::max());
    const int32_t w = Random::range(-5, -2);
    EXPECT_TRUE(w >= -5 && w < -2) << w;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(InputFingers, EachFingerDownIsOneTouchAFramePhasedByWhatItDid) {
  Input in;
  // Each call begins a new frame and returns that frame's touches as id and phase. Calling it just
  // to look would therefore move the phases on.
  auto phases = [&in] {
    in.beginFrame();
    std::vector<std::pair<int, TouchPhase>> list;
    for (const Touch& t : in.touches()) list.emplace_back(t.fingerId, t.phase);
    return list;
  };
  using P = TouchPhase;
  in.feedFingerDown(7, {10, 10});
  EXPECT_EQ(phases(), (std::vector<std::pair<int, P>>{{7, P::Began}}));
  EXPECT_TRUE(in.primaryPointerDown()) << "the first touch of the list is the primary pointer";
  in.feedFingerDown(3, {50, 50});
  // The list keeps the order in which the fingers came down, not the order of their ids, so 7
  // stays ahead of 3.
  EXPECT_EQ(phases(), (std::vector<std::pair<int, P>>{{7, P::Stationary}, {3, P::Began}}));
  EXPECT_FALSE(in.primaryPointerDown()) << "a second finger is not the primary pointer";
  in.feedFingerMove(7, {14, 13});
  EXPECT_EQ(phases(), (std::vector<std::pair<int, P>>{{7, P::Moved}, {3, P::Stationary}}));
  // The movement since the last frame: (14, 13) minus (10, 10).
  EXPECT_EQ(in.touch(0).deltaPosition, Vec2(4, 3));
  // The last argument marks the touch as cancelled and not lifted. The finger also moved, from 50
  // to 52, but the cancellation decides the phase.
  in.feedFingerUp(3, {52, 50}, true);
  EXPECT_EQ(phases(), (std::vector<std::pair<int, P>>{{7, P::Stationary}, {3, P::Cancelled}}));
  // Down and up between two frames: the tap still shows, began then ended.
  in.feedFingerDown(4, {90, 90});
  // The lift of finger 4 is held back one frame, as a touch has one phase per frame: Began now,
  // Ended in the next. Finger 7 was already down, so its lift shows at once.
  in.feedFingerUp(4, {90, 90});
  in.feedFingerUp(7, {14, 13});
  EXPECT_EQ(phases(), (std::vector<std::pair<int, P>>{{7, P::Ended}, {4, P::Began}}));
  EXPECT_EQ(phases(), (std::vector<std::pair<int, P>>{{4, P::Ended}}));
  EXPECT_TRUE(phases().empty());
  // A list given whole (scripts) stands in for the fingers' list of that frame.
  in.feedFingerDown(1, {5, 5});
  // The given list replaces just one frame. Finger 1, put down before it, is not lost: its Began
  // shows in the frame after.
  in.feedTouches({Touch{9, {1, 1}, {}, P::Moved}});
  EXPECT_EQ(phases(), (std::vector<std::pair<int, P>>{{9, P::Moved}}));
  EXPECT_EQ(phases(), (std::vector<std::pair<int, P>>{{1, P::Began}}));
}

TEST(AppServices, OnlyHttpAndHttpsAddressesOpen) {
  AppServicesHeadless app;
  EXPECT_TRUE(app.openAddress("https://example.org/game"));
  // The scheme is compared without regard to case.
  EXPECT_TRUE(app.openAddress("HTTP://example.org"));
  // Besides other schemes, this refuses an address with nothing after the scheme, one with a space
  // in it, and an empty one.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "market://details?id=x",
                          "https://", "http://a b", "; rm -rf /", ""}) {
    LogRecord::instance().setEcho(false);
    EXPECT_FALSE(app.openAddress(bad)) << bad;
    LogRecord::instance().setEcho(true);
  }
  // Just the two accepted addresses are recorded; a refused one leaves no trace in the list.
  EXPECT_EQ(app.openedAddresses().size(), 2u);
}

namespace {
// This process's child processes, running or exited but never waited for (zombies).
int childProcesses() {
  int children = 0;
  const std::string me = std::to_string(getpid());
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    // Entries that are no process have no such file to read, and a process may vanish during the
    // walk; both are skipped.
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...: the command name may hold spaces, so read after its ')'.
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    std::string state, ppid;
    rest >> state >> ppid;
    children += ppid == me;
  }
  return children;
}
}  // namespace

TEST(AppServices, TheDesktopOpenerIsWaitedForOnceItExits) {
  // A stand-in opener on the PATH that records its address and exits at once.
  char dirTemplate[] = "/tmp/ringwake-opener-XXXXXX";
  // mkdtemp writes the final name over the X characters, so it needs a writable array and not a
  // string literal.
  ASSERT_NE(mkdtemp(dirTemplate), nullptr);
  const std::filesystem::path dir = dirTemplate;
  {
    // The inner block closes the file before it is run. Until then the text may still sit in the
    // buffer, and Linux refuses to execute a file that is open for writing.
    std::ofstream opener(dir / "xdg-open");
    // Appends one line per run to a file beside the script, so two runs leave two lines, in either
    // order.
    opener << "#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/opened\"\n";
  }
  std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
  // Copied into a string, because setenv may invalidate the pointer that getenv returned.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
  AppServicesDesktop app;
  EXPECT_TRUE(app.openAddress("https://example.org/rate"));
  EXPECT_TRUE(app.openAddress("https://example.org/more"));
  setenv("PATH", oldPath.c_str(), 1);
  // An opener that has exited and been waited for is gone from the process table; one
  // never waited for stays there as a zombie for as long as the game runs.
  for (int i = 0; i < 500 && childProcesses() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The loop above waits at most 500 times 10 ms, about 5 s, so a child that is never waited for
  // fails here and does not hang the test.
  EXPECT_EQ(childProcesses(), 0);
  // Read only after the children are gone, when both lines have been written.
  std::ifstream opened(dir / "opened");
  std::string first, second;
  std::getline(opened, first);
  std::getline(opened, second);
  EXPECT_FALSE(first.empty() || second.empty()) << "both openers ran";
  std::filesystem::remove_all(dir);
}

// A runaway spawner stops at the live-object budget: the copy that would go past it is
// refused (whole, however many objects it holds), one warning says so, and the game plays
// on. Once objects are gone, copies are made again.
TEST_F(EngineTest, CopiesPastTheLiveObjectBudgetAreRefusedWithOneWarning) {
  auto dot = std::make_shared<CodeTemplate>("Dot", [](Engine& e) { return e.createObject("Dot"); });
  struct Pair : Template {
    Pair() : Template("Pair") {}
    SceneObject* build(Engine& e) override {
      SceneObject* root = e.createObject("Pair");
      e.createObject("Half", root);
      return root;
    }
    // Tells the engine the size of a copy before it is built. This is what lets it refuse the pair
    // outright and not stop halfway, with a root and no half.
    size_t objectCount() const override { return 2; }
  } pair;
  // Leaves room for exactly one object: too little for the pair, enough for one more dot.
  while (engine.objectCount() < Engine::kMaxLiveObjects - 1)
    ASSERT_NE(engine.instantiate(*dot, {}, Quat::identity()), nullptr);
  // Takes out what has been logged so far, so the next takeNew returns just the messages of the
  // refusals.
  LogRecord::instance().takeNew();

  EXPECT_EQ(engine.instantiate(pair, {}, Quat::identity()), nullptr);
  EXPECT_NE(engine.instantiate(*dot, {}, Quat::identity()), nullptr);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(engine.instantiate(*dot, {}, Quat::identity()), nullptr);
  EXPECT_EQ(engine.objectCount(), Engine::kMaxLiveObjects);
  const auto logged = LogRecord::instance().takeNew();
  // 101 copies were refused in all, the pair and 100 dots, but only the first refusal is reported.
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].level, LogLevel::Warning);
  EXPECT_NE(logged[0].text.find("No copy of template \"Pair\" was made"), std::string::npos)
      << logged[0].text;
  engine.frame(dt);
  EXPECT_EQ(engine.time().frameCount, 1u);

  // Copied first, because destroying a root changes the list that is being read. Two dots fewer
  // make room for exactly one pair, which brings the count back to the limit.
  const std::vector<SceneObject*> twoDots(engine.roots().begin(), engine.roots().begin() + 2);
  for (SceneObject* o : twoDots) engine.destroyImmediate(o);
  EXPECT_NE(engine.instantiate(pair, {}, Quat::identity()), nullptr);
  EXPECT_EQ(engine.objectCount(), Engine::kMaxLiveObjects);
}

namespace {
class Sounds : public Subsystem {};
class LoudSounds : public Sounds {};
// A service a subsystem may offer beside being one, as the ad networks are.
class Lights {
 public:
  virtual ~Lights() = default;
};
// Reached as Lights although that class is no Subsystem, so the lookup must go by the object's
// real type and not by the Subsystem base alone.
class Stage : public Subsystem, public Lights {};
}  // namespace

// Each type's answer is kept between lookups; a subsystem added afterwards is still found,
// and the first one that is of the type wins, as it always has.
TEST_F(EngineTest, SubsystemLookupFindsTheFirstOfATypeBeforeAndAfterMoreAreAdded) {
  // Asked before anything is added, so the empty answer is the one that could be remembered. It
  // must not hide the subsystem added next.
  EXPECT_EQ(engine.subsystem<Sounds>(), nullptr);
  EXPECT_EQ(engine.subsystem<Lights>(), nullptr);
  auto& loud = engine.addSubsystem(std::make_unique<LoudSounds>());
  EXPECT_EQ(engine.subsystem<Sounds>(), &loud);
  EXPECT_EQ(engine.subsystem<LoudSounds>(), &loud);
  EXPECT_EQ(engine.subsystem<Lights>(), nullptr);
  // An exact match added later does not displace the derived type that came first.
  engine.addSubsystem(std::make_unique<Sounds>());
  auto& stage = engine.addSubsystem(std::make_unique<Stage>());
  EXPECT_EQ(engine.subsystem<Sounds>(), &loud);
  // The Lights part may sit at another address than the Stage object, so the expected pointer is
  // converted to the same base before the comparison.
  EXPECT_EQ(engine.subsystem<Lights>(), static_cast<Lights*>(&stage));
  EXPECT_EQ(engine.subsystem<Stage>(), &stage);
}
