// Registry codec for fields that hold an ad client object (a banner view, an interstitial,
// ...). The game sets them at run time only; scripted runs read them as {"handle": n} or
// null, and the only value a scene or script may write is null.
#pragma once

#include <memory>
#include <type_traits>

#include "platform/ads/AdEvent.h"
#include "platform/core/TypeCodecs.h"

namespace rw {

template <class H>
struct Codec<std::shared_ptr<H>, std::enable_if_t<std::is_base_of_v<AdClientObject, H>>> {
  static Json write(const std::shared_ptr<H>& v) {
    return v ? Json{{"handle", v->handle()}} : Json(nullptr);
  }
  static std::string read(const Json& j, std::shared_ptr<H>* out, RefResolver&) {
    if (!j.is_null()) return "an ad network object is created by the game at run time only";
    if (out) out->reset();
    return {};
  }
};

}  // namespace rw
