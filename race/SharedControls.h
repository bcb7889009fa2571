// What the front end's menu and the race's panels do alike: a button's click, the craft's
// paint and quitting the game.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rw {

class AudioClip;
class AudioSource;
class Engine;
class Texture;

// The sound source on a scene object, or null when there is no object or it has none.
AudioSource* audioSourceOf(const Ref<SceneObject>& holder);
// Plays a button's click once on the holder's sound source; nothing when either is missing.
void playClick(const Ref<SceneObject>& holder, const std::shared_ptr<AudioClip>& clip);
// Puts a paint on the craft: the first two parts' renderers take it as their texture.
void paintCraftParts(const std::vector<Ref<SceneObject>>& parts,
                     const std::shared_ptr<Texture>& paint);
// Entry i of a list of references, or null when the list is shorter or the entry unset.
template <class T>
T* itemAt(const std::vector<Ref<T>>& list, size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}
// Activates or deactivates an object; nothing when the reference is unset.
void setActive(const Ref<SceneObject>& o, bool active);
// Ends the game. While the network is reachable the ad manager's exit ad ends it when the
// player closes it; without a network or an ad manager nothing would, so it ends here.
void quitGame(Engine& engine);

}  // namespace rw
