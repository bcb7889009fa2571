/*
 * Pure text formatting, with no state kept between calls.
 */
#include "online/WorldText.h"

#include <cstdio>

namespace rw {

std::string ordinal(int n) {
  // The last two digits decide first: 112 gives 12 and keeps "th", while 21 goes on to its last
  // digit, 1, for "st".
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
  // A total smaller than the rank is left out too, so "World 5th of 3" never appears.
  if (total >= rank && total > 0) text += " of " + std::to_string(total);
  return text;
}

std::string wrapWords(const std::string& text, size_t columns) {
  std::string out, line;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // The 1 is the joining space. A word longer than a whole line stands uncut on its own line.
    if (!line.empty() && line.size() + 1 + word.size() > columns) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  return out + line;
}

std::string raceSeconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", seconds);
  return text;
}

}  // namespace rw
