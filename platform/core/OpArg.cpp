/*
 * Maps each ArgKind to a fixed word; the switch has no default, so a value outside the enum
 * reaches the last return.
 */
#include "platform/core/OpArg.h"

namespace rw {

const char* argKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "integer";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "boolean";
    case ArgKind::Text: return "text";
    case ArgKind::Vec3: return "vector";
    case ArgKind::Object: return "object";
    case ArgKind::Component: return "component";
  }
  return "none";
}

}  // namespace rw
