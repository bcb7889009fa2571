/*
 * Small helpers that tolerate unset references and missing components, so a panel with a part left
 * out loses only that sound, paint or switch.
 */
#include "race/SharedControls.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"

namespace rw {

AudioSource* audioSourceOf(const Ref<SceneObject>& holder) {
  return holder ? holder->getComponent<AudioSource>() : nullptr;
}

void playClick(const Ref<SceneObject>& holder, const std::shared_ptr<AudioClip>& clip) {
  AudioSource* source = audioSourceOf(holder);
  if (source && clip) source->playOneShot(clip, 1.f);
}

void paintCraftParts(const std::vector<Ref<SceneObject>>& parts,
                     const std::shared_ptr<Texture>& paint) {
  // With one part only that one is painted; with five, the last three keep their texture.
  const size_t painted = std::min<size_t>(parts.size(), 2);
  for (size_t i = 0; i < painted; ++i) {
    SceneObject* part = parts[i].get();
    MeshRenderer* renderer = part ? part->getComponent<MeshRenderer>() : nullptr;
    if (renderer) renderer->material().mainTexture = paint;
  }
}

void setActive(const Ref<SceneObject>& o, bool active) {
  if (SceneObject* obj = o.get()) obj->setActive(active);
}

void quitGame(Engine& engine) {
  // The reachability test comes first, so offline the ad manager is not called at all. When Call
  // returns false, control falls through to the plain quit below.
  if (engine.app().networkReachable() && AdsManager::Call(&AdsManager::ShowStartAppSplashAndQuite))
    return;
  engine.app().quit();
}

}  // namespace rw
