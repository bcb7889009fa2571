// What a scene file builds: the object tree, field values, references by absolute and
// relative path, template copies with overrides, and the round trip through the writer.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/SceneWriter.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/scene/testkit/ScenarioProbe.h"

namespace rw::test {

using namespace rw::scene;

namespace {

// The scene used by most tests here, with four roots: Harbour, Sea and two copies of the Buoy
// template. References appear in several forms: "." is the object itself, "./Crane" its child,
// "../Sea" a sibling, here another root, and "/Harbour/Crane" an absolute path, given bare or as
// an object with "path". Crane is inactive and its probe disabled, so references and lookups must
// also reach objects that are switched off.
const char* const kHarbour = R"({"objects": [
  {"name": "Harbour", "tag": "Dock", "position": [1, 2, 3], "rotation": [0, 90, 0],
   "scale": [2, 2, 2],
   "components": [{"type": "ScenarioProbe", "fields": {
      "speed": 4.5, "count": 7, "armed": false, "label": "pier", "offset": [0, 1, 0],
      "turn": [0, 45, 0], "tint": [1, 0, 0, 1], "target": "./Crane",
      "partner": {"path": "/Harbour/Crane"}, "targets": [".", "../Sea", "/Harbour/Crane"],
      "steps": [3, 1, 2], "spawn": "Buoy", "sound": {"asset": "Horn"}}}],
   "children": [
     {"name": "Crane", "active": false,
      "components": [{"type": "ScenarioProbe", "enabled": false, "fields": {"label": "crane"}}]}
   ]},
  {"name": "Sea"},
  {"template": "Buoy", "name": "Buoy 2", "position": [5, 0, 0],
   "overrides": {"ScenarioProbe": {"label": "second", "partner": "/Harbour/Crane"}},
   "children": [{"name": "Flag"}]},
  {"template": "Buoy"}
]})";

class SceneFormat : public SceneFileTest {
 protected:
  // The asset has to be there before any scene is loaded, because Harbour's `sound` names "Horn"
  // and the loader reports a name it cannot find as an error.
  void SetUp() override {
    SceneFileTest::SetUp();
    engine.assets().add(std::make_shared<ProbeSound>("Horn"));
  }
  // Gives null both when no object has the name and when the object has no probe.
  ScenarioProbe* probeOn(const std::string& name) {
    SceneObject* o = engine.findObject(name);
    return o ? o->getComponent<ScenarioProbe>() : nullptr;
  }
};

TEST_F(SceneFormat, BuildsObjectsFieldsAndReferences) {
  ASSERT_TRUE(loadAndBuild(kHarbour));
  SceneObject* harbour = engine.findObject("Harbour");
  ASSERT_NE(harbour, nullptr);
  EXPECT_EQ(harbour->tag(), "Dock");
  EXPECT_EQ(harbour->transform().localPosition(), (Vec3{1, 2, 3}));
  EXPECT_NEAR(harbour->transform().localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(harbour->transform().localScale(), (Vec3{2, 2, 2}));
  SceneObject* crane = engine.findObject("Crane");
  ASSERT_NE(crane, nullptr);
  EXPECT_FALSE(crane->activeSelf());
  EXPECT_FALSE(probeOn("Crane")->enabled());

  ScenarioProbe* p = probeOn("Harbour");
  EXPECT_FLOAT_EQ(p->speed, 4.5f);
  EXPECT_EQ(p->count, 7);
  EXPECT_FALSE(p->armed);
  EXPECT_EQ(p->label, "pier");
  EXPECT_EQ(p->target.get(), crane);
  EXPECT_EQ(p->partner.get(), probeOn("Crane"));
  ASSERT_EQ(p->targets.size(), 3u);
  EXPECT_EQ(p->targets[0].get(), harbour);
  EXPECT_EQ(p->targets[1].get(), engine.findObject("Sea"));
  EXPECT_EQ(p->targets[2].get(), crane);
  EXPECT_EQ(p->steps, (std::vector<int32_t>{3, 1, 2}));
  ASSERT_NE(p->spawn, nullptr);
  EXPECT_EQ(p->spawn->name(), "Buoy");
  EXPECT_EQ(p->spawn->tag(), "Buoy") << "a template tells its tag before any copy is made";
  ASSERT_NE(p->sound, nullptr);
  EXPECT_EQ(p->sound->name(), "Horn");
}

// Compares a copy with overrides to a bare one. The second takes its label and position from the
// scene but keeps the template's speed of 2; the bare copy has the template's own position, (1, 0,
// 2).
TEST_F(SceneFormat, TemplateCopiesKeepTheirOwnPathsAndTakeOverrides) {
  ASSERT_TRUE(loadAndBuild(kHarbour));
  SceneObject* second = engine.findObject("Buoy 2");
  SceneObject* plain = engine.findObject("Buoy");
  ASSERT_NE(second, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(second->tag(), "Buoy");
  EXPECT_EQ(second->transform().localPosition(), (Vec3{5, 0, 0}));
  EXPECT_EQ(plain->transform().localPosition(), (Vec3{1, 0, 2}));
  // The template's "/Buoy/Light" is the copy's own light, whatever the copy is called.
  ScenarioProbe* p = second->getComponent<ScenarioProbe>();
  EXPECT_EQ(p->label, "second");
  EXPECT_FLOAT_EQ(p->speed, 2);
  // The template's own child comes first and the one added by the scene, Flag, after it, so
  // child(0) is the light in both copies.
  ASSERT_EQ(second->childCount(), 2u);
  EXPECT_EQ(p->target.get(), second->child(0));
  ASSERT_EQ(p->targets.size(), 1u);
  EXPECT_EQ(p->targets[0].get(), second->child(0));
  EXPECT_EQ(second->child(1)->name(), "Flag");
  EXPECT_EQ(p->partner.get(), probeOn("Crane"));
  EXPECT_EQ(plain->getComponent<ScenarioProbe>()->target.get(), plain->child(0));
}

// A template whose `spawn` field names itself must not send the loader round in circles. The copy
// made at run time shares the same template object as the first, which the last line checks by
// comparing pointers.
TEST_F(SceneFormat, TemplateThatSpawnsItsOwnKindBuildsCopies) {
  ASSERT_TRUE(loadAndBuild(R"({"objects": [{"template": "SelfSpawner"}]})"));
  engine.frame(1.f / 60);
  ScenarioProbe* first = probeOn("SelfSpawner");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->spawn, nullptr);
  first->Spawn();
  EXPECT_EQ(first->spawned, 1);
  auto all = engine.findComponents<ScenarioProbe>();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1]->transform().position(), (Vec3{0, 0, 5}));
  EXPECT_EQ(all[1]->spawn, first->spawn);
}

// Numbers through float and Euler conversions come back within a hair, not bit for bit.
void expectSameJson(const Json& a, const Json& b, const std::string& at = "") {
  // Walks both values together and builds up the path in `at`, so a failure names the spot, such
  // as "/objects/0/name". Arrays are compared by index, so order counts; objects are compared by
  // key, so it does not.
  if (a.is_number() && b.is_number()) {
    EXPECT_NEAR(a.get<double>(), b.get<double>(), 1e-3) << at;
  } else if (a.is_array() && b.is_array()) {
    ASSERT_EQ(a.size(), b.size()) << at;
    for (size_t i = 0; i < a.size(); ++i) expectSameJson(a[i], b[i], at + "/" + std::to_string(i));
  } else if (a.is_object() && b.is_object()) {
    // Equal sizes, together with every key of `a` being found in `b`, mean that the two key sets
    // are the same, so `b` needs no pass of its own.
    ASSERT_EQ(a.size(), b.size()) << at << ": " << a.dump() << " vs " << b.dump();
    for (auto it = a.begin(); it != a.end(); ++it) {
      ASSERT_TRUE(b.contains(it.key())) << at << "/" << it.key();
      expectSameJson(*it, b[it.key()], at + "/" + it.key());
    }
  } else {
    EXPECT_EQ(a, b) << at;
  }
}

TEST_F(SceneFormat, WrittenSceneLoadsBackToTheSameScene) {
  ASSERT_TRUE(loadAndBuild(kHarbour));
  const Json first = writeScene(engine);
  ASSERT_EQ(first["objects"].size(), 4u);

  // The written text is loaded into a second engine, so nothing left in the first can hide a value
  // the writer dropped. That engine has its own assets and needs its own "Horn".
  Engine again;
  again.assets().add(std::make_shared<ProbeSound>("Horn"));
  LoadErrors againErrors;
  SceneLoader loader(again, testTemplates());
  auto tree = loader.loadSceneText(first.dump(2), "written.json", againErrors);
  ASSERT_TRUE(tree.has_value()) << againErrors.text();
  again.beginBuild();
  // Building asks for templates by name through this callback, and runs between beginBuild() and
  // endBuild().
  tree->build(again, [&](const std::string& n) { return loader.loadTemplate(n, againErrors); });
  again.endBuild();
  const Json second = writeScene(again);
  expectSameJson(first, second);
  // The written form names what the file named: references by path, assets and templates by name.
  const Json& fields = first["objects"][0]["components"][0]["fields"];
  // The file said "./Crane"; the writer turns relative references into absolute ones, and adds the
  // type for a reference to a component.
  EXPECT_EQ(fields["target"], (Json{{"path", "/Harbour/Crane"}}));
  EXPECT_EQ(fields["partner"], (Json{{"path", "/Harbour/Crane"}, {"type", "ScenarioProbe"}}));
  EXPECT_EQ(fields["spawn"], (Json{{"template", "Buoy"}}));
  EXPECT_EQ(fields["sound"], (Json{{"asset", "Horn"}}));
}

TEST_F(SceneFormat, CommentsAreAllowed) {
  EXPECT_TRUE(load("// harbour\n{\"objects\": [/* none yet */]}").has_value()) << errors.text();
}

}  // namespace
}  // namespace rw::test
