/*
 * Checks UI bindings, which store a target object, a type name, an op name and an optional
 * argument, and call that op when invoked. A probe component records each call it receives as
 * tagged text, so a test sees both which op ran and what its argument became. JSON goes through
 * the binding codec with a small resolver that turns paths into objects of the fixture's engine.
 * Types have to be registered first, since the codec and the calls look them up by name.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/UiBindingCodec.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiModule.h"

using namespace rw;

namespace {

// Receives bound calls with every argument kind a binding can carry.
class MenuProbe : public Behaviour {
 public:
  std::vector<std::string> got;
  // Each handler tags its entry with the parameter type, so a call that reached the wrong op
  // cannot pass for the right one.
  void Plain() { got.push_back("plain"); }
  void Level(int32_t n) { got.push_back("int " + std::to_string(n)); }
  void Volume(float v) { got.push_back("float " + std::to_string(v)); }
  void Toggle(bool b) { got.push_back(b ? "bool true" : "bool false"); }
  void Open(std::string s) { got.push_back("text " + s); }
};

// The modules this test runs on, then its own behaviours.
void registerTypes() {
  registerUiTypes();
  RW_REGISTER_TYPE(MenuProbe, Behaviour, [](TypeBuilder<MenuProbe>& t) {
    t.op(RW_MEMBER(Plain))
        .op(RW_MEMBER(Level))
        .op(RW_MEMBER(Volume))
        .op(RW_MEMBER(Toggle))
        .op(RW_MEMBER(Open));
  });
}

// Resolves "/Name" paths among the engine's root objects.
class RootResolver : public RefResolver {
 public:
  explicit RootResolver(Engine& e) : engine_(e) {}
  std::string checkObject(const std::string& path) override {
    return resolveObject(path) ? "" : "no object at path " + path;
  }
  SceneObject* resolveObject(const std::string& path) override {
    // The first character is dropped to get the object's name, so "/Menu" looks up "Menu"; a path
    // with nothing after it resolves to null.
    return path.size() > 1 ? engine_.findObject(path.substr(1)) : nullptr;
  }
  std::string checkComponent(const std::string&, std::type_index) override { return "unused"; }
  Component* resolveComponent(const std::string&, std::type_index) override { return nullptr; }
  std::shared_ptr<Asset> resolveAsset(std::type_index, const std::string&) override {
    return nullptr;
  }
  std::shared_ptr<Template> resolveTemplate(const std::string&) override { return nullptr; }

 private:
  Engine& engine_;
};

class UiBindingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerTypes(); }
  Engine engine;
  // Member order matters here: the menu is created from the engine, the probe is added to the
  // menu, and the resolver keeps a reference to the engine.
  SceneObject* menu = engine.createObject("Menu");
  MenuProbe* probe = menu->addComponent<MenuProbe>();
  RootResolver resolver{engine};

  std::string read(const char* json, UiBinding* out) {
    // Returns the codec's error text, empty on success. A null out pointer checks the JSON without
    // storing a binding.
    return Codec<UiBinding>::read(nlohmann::json::parse(json), out, resolver);
  }
};

TEST_F(UiBindingTest, ArgumentsConvertByKind) {
  struct Case {
    const char* op;
    nlohmann::json arg;
    const char* want;
  };
  // JSON numbers cross over between kinds: 4.0 reaches the int32_t op as 4, and 2 reaches the
  // float op as 2.0, which std::to_string prints with six decimals. A null argument stands for a
  // call without one.
  const Case cases[] = {{"Plain", nullptr, "plain"},      {"Level", 4, "int 4"},
                        {"Level", 4.0, "int 4"},          {"Volume", 0.5, "float 0.500000"},
                        {"Volume", 2, "float 2.000000"},  {"Toggle", true, "bool true"},
                        {"Open", "Garage", "text Garage"}};
  for (const Case& c : cases) {
    probe->got.clear();
    const std::optional<OpArg> arg = bindingArg(c.arg);
    ASSERT_TRUE(arg) << c.arg.dump();
    // Built directly from its parts, so this covers the conversion at call time without the codec.
    UiBinding{menu, "MenuProbe", c.op, *arg}.invoke();
    ASSERT_EQ(probe->got.size(), 1u) << c.op << " " << c.arg.dump();
    EXPECT_EQ(probe->got[0], c.want);
  }
}

TEST_F(UiBindingTest, ReadsAndWritesTheSceneShape) {
  UiBinding b;
  ASSERT_EQ(
      read(R"({"target": {"path": "/Menu"}, "type": "MenuProbe", "op": "Level", "arg": 3})", &b),
      "");
  EXPECT_EQ(b.target.get(), menu);
  EXPECT_EQ(b.op, "Level");
  auto written = Codec<UiBinding>::write(b);
  EXPECT_EQ(written,
            nlohmann::json::parse(
                R"({"target": {"path": "/Menu"}, "type": "MenuProbe", "op": "Level", "arg": 3})"));
  // Invoking after the write shows that the binding read from JSON is callable, not just equal in
  // text.
  b.invoke();
  EXPECT_EQ(probe->got, std::vector<std::string>{"int 3"});
}

TEST_F(UiBindingTest, BadBindingsAreReportedWhenRead) {
  const char* bad[] = {
      R"([1, 2])",
      R"({"type": "MenuProbe", "op": "Plain"})",
      R"({"target": {"path": "/Menu"}, "type": "NoSuchType", "op": "Plain"})",
      R"({"target": {"path": "/Menu"}, "type": "MenuProbe", "op": "NoSuchOp"})",
      R"({"target": {"path": "/Nowhere"}, "type": "MenuProbe", "op": "Plain"})",
      R"({"target": {"path": "/Menu"}, "type": "MenuProbe", "op": "Level", "arg": {"x": 1}})",
  };
  for (const char* j : bad) EXPECT_NE(read(j, nullptr), "") << j;
  // The control case: a valid binding passes with the same null out pointer, so the failures above
  // come from their JSON.
  EXPECT_EQ(read(R"({"target": {"path": "/Menu"}, "type": "MenuProbe", "op": "Plain"})", nullptr),
            "");
}

TEST_F(UiBindingTest, MissingTargetOrComponentLogsAnError) {
  // Takes whatever was logged earlier, so the count below covers just the two calls of this test.
  LogRecord::instance().takeNew();
  UiBinding{nullptr, "MenuProbe", "Plain", {}}.invoke();
  SceneObject* empty = engine.createObject("Empty");
  // The object exists but has no MenuProbe, which is a different failure from the null target
  // above; each logs one error.
  UiBinding{empty, "MenuProbe", "Plain", {}}.invoke();
  auto logs = LogRecord::instance().takeNew();
  ASSERT_EQ(logs.size(), 2u);
  for (auto& e : logs) EXPECT_EQ(e.level, LogLevel::Error);
  EXPECT_TRUE(probe->got.empty());
}

TEST(UiTypes, WidgetsAreRegisteredWithTheirFields) {
  // This test has no fixture to register the types, so it does so itself; in a full run the
  // registration is therefore repeated.
  registerTypes();
  struct Case {
    const char* type;
    const char* field;
  };
  for (Case c :
       {Case{"UiRect", "anchorMin"}, Case{"Canvas", "referenceSize"}, Case{"UiText", "text"},
        Case{"UiImage", "sprite"}, Case{"UiButton", "interactable"}, Case{"UiButton", "onClick"}}) {
    const TypeInfo* t = TypeRegistry::global().find(c.type);
    ASSERT_NE(t, nullptr) << c.type;
    EXPECT_NE(t->field(c.field), nullptr) << c.type << "." << c.field;
  }
}

}  // namespace
