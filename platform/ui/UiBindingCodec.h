// A UI binding as a registry field value: {"target": {"path": ...}, "type": ..., "op": ...,
// "arg": ...}. For the UI module's registration and the tests that read bindings.
#pragma once

#include <optional>

#include "platform/core/TypeCodecs.h"
#include "platform/ui/UiBinding.h"

namespace rw {

// The operation argument a binding's JSON argument stands for (none for null); nullopt
// when the JSON has no argument form.
std::optional<OpArg> bindingArg(const Json& j);

template <>
struct Codec<UiBinding> {
  static Json write(const UiBinding& b);
  static std::string read(const Json& j, UiBinding* out, RefResolver& r);
};

}  // namespace rw
