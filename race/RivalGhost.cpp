/*
 * Holds at most one rival run, handed out only for its own level and dropped when a loaded scene
 * has no TimeTrial.
 */
#include "race/RivalGhost.h"

#include "platform/core/Engine.h"
#include "race/TimeTrial.h"

namespace rw {

const RivalRun* RivalGhost::of(int level) const {
  return run_ && run_->level == level ? &*run_ : nullptr;
}

void RivalGhost::sceneLoaded() {
  if (!engine_.findComponent<TimeTrial>()) run_.reset();
}

RivalGhost& rivalGhost(Engine& engine) {
  if (RivalGhost* existing = engine.subsystem<RivalGhost>()) return *existing;
  return engine.addSubsystem(std::make_unique<RivalGhost>(engine));
}

}  // namespace rw
