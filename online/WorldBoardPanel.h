// WorldBoardPanel: a course's world board on the level selection: its top ten and the places
// around the player, the course stepped through with two arrows. Its button is shown only
// with a board set, so the level selection offline is what it always was. Each course is
// asked of the board when it is shown; the lists follow the answer, and a line says why
// when the board cannot be read.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rw {

class AudioSource;
class UiText;

class WorldBoardPanel : public Behaviour {
 public:
  Ref<SceneObject> openButton;  // on the level selection, shown with a board set
  Ref<SceneObject> panel;
  Ref<UiText> title;
  // Three columns of each list: places, names, times.
  Ref<UiText> topRanks, topNames, topTimes;
  Ref<UiText> aroundRanks, aroundNames, aroundTimes;
  Ref<UiText> status;
  Ref<AudioSource> clickSource;
  std::shared_ptr<AudioClip> click;
  int32_t course = 0;  // runtime: the course shown

  void onStart() override;
  void onLateFrame() override;

  void Open();
  void Close();
  void NextCourse();
  void PreviousCourse();

 private:
  void playClick();
  void ask();
  void fill();
};

}  // namespace rw
