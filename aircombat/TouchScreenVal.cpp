#include "aircombat/TouchScreenVal.h"

#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"

namespace rw {

TouchScreenVal::TouchScreenVal(Rect area) : AreaTouch(area), slideVal{area.x, area.y} {}

bool TouchScreenVal::inside(Vec2 p) const {
  return p.x >= AreaTouch.x && p.x <= AreaTouch.x + AreaTouch.width && p.y >= AreaTouch.y &&
         p.y <= AreaTouch.y + AreaTouch.height;
}

// Scaled by x + width and y + height rather than by the size alone; for the areas that
// start at the screen's left or bottom edge (all but the fire area) this is the share of
// the area crossed, which the throttle strip reads.
void TouchScreenVal::slide(Vec2 p) {
  // An area from x = 0 with width 640 gives 160 / 640 = 0.25 for a finger at 160. One starting at
  // 640 with the same width gives only 320 / 1280 = 0.25 at its middle.
  slideVal = {(p.x - AreaTouch.x) / (AreaTouch.x + AreaTouch.width),
              (p.y - AreaTouch.y) / (AreaTouch.y + AreaTouch.height)};
}

bool TouchScreenVal::OnTouchPress() {
  bool pressed = false;
  for (const Touch& t : Engine::current().input().touches()) {
    if (!inside(t.position)) continue;
    slide(t.position);
    // A moving finger is no press, though it has already updated slideVal. The loop does not stop
    // at the first press, so later fingers are still recorded.
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Stationary) pressed = true;
  }
  return pressed;
}

Vec2 TouchScreenVal::OnDragDirection(bool fixdrag) {
  Engine& engine = Engine::current();
  float screenHeight = engine.app().screenSize().y;
  Vec2 result{0, 0};
  for (const Touch& t : engine.input().touches()) {
    if (!inside(t.position)) continue;
    slide(t.position);
    controllerPositionNext = {t.position.x, screenHeight - t.position.y};
    // A new finger only sets the anchor. Without this its first drag would be measured from where
    // an earlier finger left off.
    if (t.phase == TouchPhase::Began) {
      controllerPositionTemp = controllerPositionNext;
      continue;
    }
    // Measured before the anchor moves. With fixdrag, a finger that jumps 40 pixels and then rests
    // reports 40, 20, 10 and so on; without it the anchor stays where the finger landed.
    result = controllerPositionNext - controllerPositionTemp;
    if (fixdrag)
      controllerPositionTemp = Vec2::lerp(controllerPositionTemp, controllerPositionNext, 0.5f);
  }
  return result;
}

}  // namespace rw
