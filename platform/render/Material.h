// Material: how a surface looks: a shading model, a main texture and a colour.
// Renderers share a material until code changes theirs; then they get their own copy,
// so painting one craft never repaints another that uses the same material.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace rw {

// How a surface is shaded; the renderer draws each with a program of its own. Transparent
// surfaces are lit and blended over what lies behind them, every layer of them (spray,
// smoke), as is any material whose colour is see-through. Translucent ones are see-through
// solids: lit and blended the same way, but only where they are nearest, so an object shows
// as one veiled surface and never its far side or its insides (the best run's ghost).
enum class Shading { Lit, Unlit, Water, Transparent, Translucent };
// The shading's name in the art tables: "lit", "unlit", "water", "transparent",
// "translucent".
const char* shadingName(Shading s);

class Material : public Asset {
 public:
  using Asset::Asset;
  std::shared_ptr<Texture> mainTexture;
  Color color = Color::white();
  Shading shading = Shading::Lit;
  float glossiness = 0.3f;
  Color emission = Color::black();

  // A new material with the same looks under another name (the texture stays shared).
  std::shared_ptr<Material> copy(const std::string& name) const;
};

}  // namespace rw
