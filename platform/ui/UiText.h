// UiText: a line or block of text in the object's UiRect.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rw {

class UiText : public Component {
 public:
  std::string text;
  int32_t fontSize = 24;   // canvas units
  float minFontSize = 11;  // points: however small the screen, the text is drawn no smaller
  Color color = Color::white();
  // "upper-left", "upper-center", "upper-right", "middle-left", "middle-center",
  // "middle-right", "lower-left", "lower-center", "lower-right".
  std::string alignment = "middle-center";
  bool bold = false;
};

}  // namespace rw
