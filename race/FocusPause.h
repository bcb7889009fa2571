// FocusPause: a race that loses the player's attention (the window loses its focus or is
// minimised) pauses as if the pause button had been pressed: the race's own Pause, with
// its panel, its ads and its click. Only a race the player could pause pauses: one whose
// in-race panel (the one with the pause button) is up while time runs. The menus, a race
// already paused, failed or completed, and the quit dialog stay as they are, and nothing
// happens when the focus comes back: the player resumes from the panel.
#pragma once

namespace rw {

class Engine;

// True when it paused the race.
bool pauseRaceOnFocusLoss(Engine& engine);

}  // namespace rw
