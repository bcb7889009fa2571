// The little state the race shares with the front end: three process-wide integers
// and the names of the saved preference keys. The statics are not saved; they start
// at 0 with the process and keep their values across scene loads.
#pragma once

#include <cstdint>

namespace rw {

// The front end's MenuManager derives from this, so MenuManager::CurrentLevel and
// MenuManager::CurrentRings name these very variables; the race reads them through
// MenuManagerState without depending on the front end.
struct MenuManagerState {
  static int32_t CurrentLevel;  // level being played, 0..9
  static int32_t CurrentRings;  // ring quota of the race
};

// HurdleCont derives from this, so HurdleCont::RingsPassed is this variable; scenes and
// scripts know it as HurdleCont.Temp.
struct HurdleContState {
  static int32_t RingsPassed;  // rings passed in the current race
};

namespace prefkeys {
inline constexpr const char* TiltCont = "TiltCont";
inline constexpr const char* IsMusic = "IsMusic";
inline constexpr const char* IsSound = "IsSound";
inline constexpr const char* SelectedTexture = "SelectedTexture";
inline constexpr const char* LevelsCompleted = "LevelsCompleted";
inline constexpr const char* NextMission = "NextMission";
}  // namespace prefkeys

// Build indices of the game's scenes.
namespace scenes {
inline constexpr int Start = 0;
inline constexpr int FrontEnd = 1;
inline constexpr int Race = 2;
}  // namespace scenes

}  // namespace rw
