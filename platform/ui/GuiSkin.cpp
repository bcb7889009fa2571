/*
 * Gives GuiSkin assets their readable kind name during static initialization.
 */
#include "platform/ui/GuiSkin.h"

namespace rw {

namespace {
const bool kKindNamed = [] {
  AssetLibrary::setKindName(std::type_index(typeid(GuiSkin)), "GUI skin");
  return true;
}();
}  // namespace

}  // namespace rw
