// The words the game online shows: places and times as the player reads them.
#pragma once

#include <string>

namespace rw {

// "1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st", "112th".
std::string ordinal(int n);
// "World 12th of 340" (the total left out while it is not known, 0).
std::string worldRankText(int rank, int total);
// Words kept whole, in lines of at most `columns` characters.
std::string wrapWords(const std::string& text, size_t columns);
// Seconds to the hundredth: "31.44".
std::string raceSeconds(double seconds);

}  // namespace rw
