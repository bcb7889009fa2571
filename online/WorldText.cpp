#include "online/WorldText.h"

#include <cstdio>

namespace rw {

std::string ordinal(int n) {
  const int tens = n % 100;
  const char* suffix = "th";
  if (tens < 11 || tens > 13) {
    switch (n % 10) {
      case 1: suffix = "st"; break;
      case 2: suffix = "nd"; break;
      case 3: suffix = "rd"; break;
      default: break;
    }
  }
  return std::to_string(n) + suffix;
}

std::string worldRankText(int rank, int total) {
  std::string text = "World " + ordinal(rank);
  if (total >= rank && total > 0) text += " of " + std::to_string(total);
  return text;
}

std::string raceSeconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", seconds);
  return text;
}

}  // namespace rw
