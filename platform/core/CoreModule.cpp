/*
 * Registers Component first, then the two types that name it as their base.
 */
#include "platform/core/CoreModule.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"

namespace rw {

void registerCoreTypes() {
  RW_REGISTER_TYPE(Component, Object, nullptr);
  // Engine::createObject looks this type up for every new object's transform.
  RW_REGISTER_TYPE(Transform, Component, nullptr);
  RW_REGISTER_TYPE(Behaviour, Component, nullptr);
}

}  // namespace rw
