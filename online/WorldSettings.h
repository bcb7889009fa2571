// WorldSettings: the settings' World tab: the board's address and the player's name, the
// Join button, and a line that says what the link to the board is doing (or, when a name
// is refused, the board's own rules for names). The tab sits beside the menu's two
// settings tabs: opening it closes them, and either of them opening closes it.
//
// Nothing here waits for the board: Join hands the address and name to the WorldBoard and
// the status line follows its answer.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rw {

class AudioSource;
class UiText;
class UiTextEntry;

class WorldSettings : public Behaviour {
 public:
  Ref<SceneObject> tab;                  // this tab's panel
  std::vector<Ref<SceneObject>> others;  // the other tabs' panels
  Ref<UiTextEntry> addressEntry;
  Ref<UiTextEntry> nameEntry;
  Ref<UiText> statusText;
  int32_t statusColumns = 48;    // characters a line of the status holds; longer ones wrap
  Ref<AudioSource> clickSource;  // the menu's click, first as with every menu button
  std::shared_ptr<AudioClip> click;

  void onStart() override;
  void onLateFrame() override;

  void OpenTab();
  // Sets the address (an empty one: no board) and joins under the name typed.
  void Join();

 private:
  void playClick();
  std::string problem_;  // an address refused, shown until the next Join
};

}  // namespace rw
