// GameArt: the game's art and sound, made in code. installGameArt registers asset
// library factories for meshes, textures, sprites, materials, animation clips and audio
// clips; each answers the names listed in docs/assets.md on first request (the library
// keeps what was made, so the same name gives the same object) and null for any other
// name, so a scene that names a missing asset is reported when it loads. Generation is
// seeded: the same name makes the same asset on every run.
#pragma once

#include <string>
#include <typeindex>
#include <vector>

namespace rw {

class Engine;

void installGameArt(Engine& engine);

// The names installGameArt answers for one kind (Mesh, Texture, Sprite, Material,
// AnimationClip, AudioClip), sorted; empty for other kinds.
std::vector<std::string> gameArtNames(std::type_index kind);

}  // namespace rw
