// PlayerNames: what a player's name may be, and the skeleton by which two names count as
// the same. Every name on a board is shown to every player, so no one may take a name that
// reads like another's: "RingWake", "ringwake", "R1ngWake" and "Ring_Wake" are one name.
//
// A name is 3 to 16 characters: letters A-Z and a-z, digits, and the signs space, '_', '-'
// and '.', between letters or digits (no sign at either end, none next to another), with
// at least one letter. Letters outside A-Z are not taken: without a full table of every
// alphabet's look-alikes they could not be compared safely.
//
// The skeleton folds case, drops the signs, and maps the characters and pairs that read
// alike in a small font to one of them: 0 and o; 1, i and l; rn and m; vv and w; cl and d.
#pragma once

#include <string>
#include <string_view>

namespace rw::board {

inline constexpr size_t kNameMinLength = 3;
inline constexpr size_t kNameMaxLength = 16;

// Why `name` cannot be a player's name, in words for the player; empty when it can.
std::string nameProblem(std::string_view name);

// The form two names share when they read alike. Only meaningful for a name without a
// problem.
std::string nameSkeleton(std::string_view name);

}  // namespace rw::board
