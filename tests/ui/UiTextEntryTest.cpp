// A line the player types in: a press on it starts typing, the keyboard's text goes at its
// end (printable characters only, up to its length), Backspace takes one away, Return ends
// it; its label shows a caret while typing and the placeholder when empty; the platform is
// told when typing begins and ends (the page opens a field of its own for a phone's keys).
#include <gtest/gtest.h>

#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTextEntry.h"

using namespace rw;

namespace {

class UiTextEntryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerUiTypes(); }
  void SetUp() override {
    engine.setApp(std::make_unique<AppServicesHeadless>());
    installUi(engine);
    SceneObject* o = engine.createObject("NameEntry");
    SceneObject* l = engine.createObject("Text");
    l->transform().setParent(&o->transform());
    label = l->addComponent<UiText>();
    entry = o->addComponent<UiTextEntry>();
    entry->label = label;
    entry->placeholder = "Your name";
    entry->maxLength = 6;
    frame();
  }
  void frame() { engine.runFrames(1, 1.f / 60.f); }
  void type(const std::string& text) {
    engine.input().feedText(text);
    frame();
  }
  void tap(Key key) {
    engine.input().feedKey(key, true);
    frame();
    engine.input().feedKey(key, false);
    frame();
  }
  const std::optional<std::string>& platformEntry() {
    return static_cast<AppServicesHeadless&>(engine.app()).openTextEntry();
  }

  Engine engine;
  UiText* label = nullptr;
  UiTextEntry* entry = nullptr;
};

TEST_F(UiTextEntryTest, TakesTypingOnlyOnceFocused) {
  EXPECT_EQ(label->text, "Your name");
  type("ignored");
  EXPECT_EQ(entry->text, "");
  entry->Focus();
  EXPECT_EQ(platformEntry(), std::optional<std::string>(""));
  type("Wa");
  type("ve\tRider\n");
  EXPECT_EQ(entry->text, "WaveRi") << "tabs and line ends are no part of a name; six at most";
  EXPECT_EQ(label->text, "WaveRi|");
  tap(Key::Backspace);
  EXPECT_EQ(entry->text, "WaveR");
  tap(Key::Return);
  EXPECT_FALSE(entry->focused);
  EXPECT_FALSE(platformEntry());
  EXPECT_EQ(label->text, "WaveR");
  type("x");
  EXPECT_EQ(entry->text, "WaveR");
}

TEST_F(UiTextEntryTest, AnEntryThatGoesOutOfSightStopsTyping) {
  entry->Focus();
  entry->object().setActive(false);
  entry->object().setActive(true);
  frame();
  EXPECT_TRUE(entry->focused) << "back in sight within the frame";
  entry->object().setActive(false);
  frame();
  EXPECT_FALSE(entry->focused);
  EXPECT_FALSE(platformEntry()) << "the page's field (and a phone's keyboard) goes too";
  entry->object().setActive(true);
  type("x");
  EXPECT_EQ(entry->text, "");
}

}  // namespace
