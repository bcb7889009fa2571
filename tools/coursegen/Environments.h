// The level environments: each level's water and open sea, its boundaries (harbour walls
// or floating fences), the rocks, islands and walls the course is laid round (its row's
// obstacles), the islands or rocks off the racing line, the buoys beside each ring, the
// first ring, the finish gate with its camera viewpoint, and its sun and sky; and the
// containers of every level's ring positions.
#pragma once

#include "Builders.h"

namespace coursegen {

// The level's sky colour, which the race camera clears to.
Json skyColor(int level);
// The level's sun, carrying its sky colour for the race camera.
Json sky(int level);
// The template LevelN: everything the race copies in for that level.
Json environment(int level);
// RingPositions: one inactive container per level with the positions after its first ring.
Json ringPositions();

}  // namespace coursegen
