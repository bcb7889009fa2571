// The front end's level table: one button per course of the course table in the level
// selection panel (assets/scenes/frontend.json, /Canvas/LevelSelectionPanel/Levels), each
// bound to the menu with its course's ring quota and its level number, with its padlock,
// its medal, its best time and the next medal to race for; five to a row. The rest of the
// front end is written by hand: coursegen replaces only this object and keeps the file's
// layout (its header comment lines, then the JSON with one-space indents).
#pragma once

#include <string>

#include "Builders.h"

namespace coursegen {

// Where the level table sits in the front end's scene.
inline const std::string kFrontEndScene = "assets/scenes/frontend.json";

Json levelTable();
// The front end's scene text with its level table made from the course table; false and
// `error` when `scene` is not the front end as coursegen knows it.
bool withLevelTable(const std::string& scene, std::string& out, std::string& error);

}  // namespace coursegen
