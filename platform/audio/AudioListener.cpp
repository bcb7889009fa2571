/*
 * Registers the listener as a component type without any field description.
 */
#include "platform/audio/AudioListener.h"

#include "platform/core/TypeRegistry.h"

namespace rw {

RW_REGISTER_TYPE(AudioListener, Component, nullptr)

}  // namespace rw
