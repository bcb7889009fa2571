/*
 * Registers Light as a Component type, tying each field name to its member.
 */
#include "platform/render/Light.h"

#include "platform/core/TypeRegistry.h"

namespace rw {

RW_REGISTER_TYPE(Light, Component, [](TypeBuilder<Light>& t) {
  t.field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("ambient", &Light::ambient);
})

}  // namespace rw
