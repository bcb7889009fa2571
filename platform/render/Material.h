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

class Material : public Asset {
 public:
  using Asset::Asset;
  std::shared_ptr<Texture> mainTexture;
  Color color = Color::white();
  // "lit" (default), "unlit", "water", "sky", "transparent".
  std::string shading = "lit";
  float glossiness = 0.3f;
  Color emission = Color::black();

  // A new material with the same looks under another name (the texture stays shared).
  std::shared_ptr<Material> copy(const std::string& name) const;
};

}  // namespace rw
