/*
 * Registers BattleCenter and its FixedFloor field at namespace scope.
 */
#include "aircombat/BattleCenter.h"

#include "platform/core/TypeRegistry.h"

using namespace rw;
RW_REGISTER_TYPE(BattleCenter, Behaviour, [](TypeBuilder<BattleCenter>& t) {
  t.field("FixedFloor", &BattleCenter::FixedFloor);
})
