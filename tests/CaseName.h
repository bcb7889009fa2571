// caseName: a parameterised test's case name made from the case's own words or numbers, in
// the form the test runner takes (letters, digits and '_'), so ctest lists a case as
// ".../face_up_landscape" and not as its index or its bytes.
#pragma once

#include <cctype>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace rw::test {

// "face up, landscape" reads "face_up_landscape", "as -90" "as_minus90".
inline std::string caseName(std::string_view words) {
  auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  std::string out;
  for (size_t i = 0; i < words.size(); ++i) {
    const char c = words[i];
    if (std::isalnum(static_cast<unsigned char>(c)))
      out += c;
    else if (c == '-' && i + 1 < words.size() && isDigit(words[i + 1]))
      out += "minus";
    else if (!out.empty() && out.back() != '_')
      out += '_';
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out;
}

// A number as it reads: 7 "7", -1 "minus1", 0.3 "0_3", -0.8 "minus0_8".
template <class Number, class = std::enable_if_t<std::is_arithmetic_v<Number>>>
std::string caseName(Number number) {
  std::string text;
  if constexpr (std::is_integral_v<Number>) {
    text = std::to_string(number);
  } else {
    std::ostringstream s;
    s << number;
    text = s.str();
  }
  return caseName(std::string_view(text));
}

}  // namespace rw::test
