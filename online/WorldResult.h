// WorldResult: the level-complete panel's world line ("World 12th of 340"), a text of the
// race scene that the world board link fills: the rank of this race's run once the board
// has judged it, or what became of it, or else the player's standing on the course. With no
// board set the line stays as the scene has it: empty and hidden.
//
// A part of WorldBoard, not a component, so the race scene carries nothing the race's own
// module does not know.
#pragma once

#include <cstdint>

#include "platform/core/Ref.h"

namespace rw {

class Engine;
class TimeTrial;
class UiText;
class WorldBoard;

class WorldResult {
 public:
  // The line in the race scene: the level-complete panel's child "World".
  static constexpr const char* kPanel = "CompletePanel";
  static constexpr const char* kLine = "World";
  static constexpr int kColumns = 13;  // characters a line of it holds

  // Once a frame: finds the race's time trial and the line when a race scene is loaded.
  void follow(Engine& engine, WorldBoard& board);

 private:
  uint64_t scene_ = 0;
  Ref<TimeTrial> trial_;
  Ref<UiText> line_;
  int course_ = -1;
};

}  // namespace rw
