/*
 * Turns the pictures by a routine that waits, steps index, swaps the sprite and starts itself
 * again by name. OpenLink uses the same index, so a tap opens the link paired with the current
 * picture.
 */
#include "frontend/CrossAds.h"

#include "frontend/RealTimeWait.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rw {

void CrossAds::onStart() {
  img = object().getComponent<UiImage>();
  if (!img) logWarning("CrossAds on " + object().path() + ": no UiImage to show the pictures on");
  startRoutine("NextImage");
}

void CrossAds::warnOnceAboutScene() {
  if (warned_) return;
  warned_ = true;
  logWarning("CrossAds on " + object().path() + ": no pictures to show");
}

Routine CrossAds::NextImage() {
  co_await RealTimeWait::WaitForRealSeconds(delay);
  const int32_t count = static_cast<int32_t>(Images.size());
  // With three pictures it runs 0, 1, 2, 0. With none, count - 1 is -1, so index stays 0 and
  // nothing is read from the list.
  index = index < count - 1 ? index + 1 : 0;
  if (count == 0)
    warnOnceAboutScene();
  else if (img)
    img->sprite = Images[static_cast<size_t>(index)];
  // A new step rather than a loop, so each turn is a fresh timed operation of its own.
  startRoutine("NextImage");
}

void CrossAds::OpenLink() {
  if (index < 0 || static_cast<size_t>(index) >= Links.size()) {
    logWarning("CrossAds on " + object().path() + ": picture " + std::to_string(index) +
               " has no link");
    return;
  }
  engine().app().openAddress(Links[static_cast<size_t>(index)]);
}

}  // namespace rw
