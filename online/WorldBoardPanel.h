// WorldBoardPanel: a course's world board on the level selection: its top ten and the places
// around the player, the course stepped through with two arrows. Its button is shown only
// with a board set, so the level selection offline is what it always was. Each course is
// asked of the board when it is shown; the lists follow the answer, and a line says why
// when the board cannot be read. "Race the world record" races the course's record as a
// ghost (WorldBoard::raceRecord), with the player's own best's ghost beside it or not: a
// choice the panel's second button switches and keeps (RecordGhostAlone).
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rw {

namespace prefkeys {
// 1: the world record's ghost is raced alone. Absent or 0: beside the player's best's.
inline constexpr const char* RecordGhostAlone = "RecordGhostAlone";
}  // namespace prefkeys

class AudioSource;
class WorldBoard;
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
  Ref<SceneObject> raceRecordButton;  // shown when the course has a record
  Ref<UiText> ghostsText;             // the choice's label
  Ref<AudioSource> clickSource;
  std::shared_ptr<AudioClip> click;
  int32_t course = 0;  // runtime: the course shown

  void onStart() override;
  void onLateFrame() override;

  void Open();
  void Close();
  void NextCourse();
  void PreviousCourse();
  void RaceRecord();
  void SwitchGhosts();

 private:
  void playClick();
  void ask();
  void fill();
  void fillLists(const WorldBoard& board);
};

}  // namespace rw
