/*
 * Checks a name against the rules and folds it to its skeleton; the check itself uses the skeleton
 * to spot reserved names.
 */
#include "board/PlayerNames.h"

#include <array>

namespace rw::board {
namespace {

// Plain ranges, independent of the locale; the bytes of a non-ASCII letter fail all three tests.
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSign(char c) { return c == ' ' || c == '_' || c == '-' || c == '.'; }

// Names that would pass for the game or the people who run its board.
constexpr std::array<std::string_view, 4> kReserved = {"ringwake", "admin", "moderator", "system"};

}  // namespace

std::string nameProblem(std::string_view name) {
  if (name.size() < kNameMinLength || name.size() > kNameMaxLength) {
    return "A name is " + std::to_string(kNameMinLength) + " to " + std::to_string(kNameMaxLength) +
           " characters long.";
  }
  bool letter = false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (isLetter(c)) {
      letter = true;
    } else if (isSign(c)) {
      if (i == 0 || i + 1 == name.size()) return "A name starts and ends with a letter or digit.";
      // The line above has returned for i == 0, so i - 1 cannot wrap round.
      if (isSign(name[i - 1])) return "A name has no two signs in a row.";
    } else if (!isDigit(c)) {
      return "A name holds only the letters A to Z, digits, spaces and the signs _ - and .";
    }
  }
  if (!letter) return "A name holds at least one letter.";
  const std::string skeleton = nameSkeleton(name);
  for (const auto reserved : kReserved) {
    // The reserved word is folded too, because its own skeleton differs: "admin" and "Adm1n" both
    // become "admln".
    if (skeleton == nameSkeleton(reserved)) return "That name is kept for the game itself.";
  }
  return {};
}

std::string nameSkeleton(std::string_view name) {
  std::string folded;
  folded.reserve(name.size());
  for (char c : name) {
    if (isSign(c)) continue;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '0') c = 'o';
    // Case is folded first, so 'I' gets here as 'i' and ends as 'l'.
    if (c == '1' || c == 'i') c = 'l';
    folded += c;
  }
  std::string skeleton;
  skeleton.reserve(folded.size());
  // Pairs are sought in the folded text, so "r_n" becomes 'm' and "c1" becomes 'd'. They do not
  // overlap: "vvv" gives "wv".
  for (size_t i = 0; i < folded.size(); ++i) {
    const std::string_view pair = std::string_view(folded).substr(i, 2);
    if (pair == "rn") {
      skeleton += 'm';
      ++i;
    } else if (pair == "vv") {
      skeleton += 'w';
      ++i;
    } else if (pair == "cl") {
      skeleton += 'd';
      ++i;
    } else {
      skeleton += folded[i];
    }
  }
  return skeleton;
}

}  // namespace rw::board
