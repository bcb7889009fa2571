// RingPointer: shows the way. Whenever the next mark (the ring to take, or the finish
// gate once every ring is counted) is off the screen, behind the camera, hidden behind
// an interface element or behind an island, an arrow at the edge of the open part of the
// screen points to it, with its distance in metres. When the mark is in plain view the
// arrow goes. It reads the race and the camera and changes nothing of either.
//
// The arrow is one of `arrowSprites`, pictures of the arrow turned in equal steps
// counter-clockwise from pointing right, so no picture is turned while drawing. It keeps
// off the interface's own buttons and plates.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"

namespace rw {

class Camera;
class JetSkiControls;
class UiImage;
class UiText;

class RingPointer : public Behaviour {
 public:
  Ref<JetSkiControls> controls;
  Ref<UiImage> arrow;              // anchored at the bottom-left of a full-screen parent
  Ref<UiText> distance;            // "85 m"
  Ref<SceneObject> interfaceRoot;  // the interface whose pictures can hide the mark
  std::vector<std::shared_ptr<Sprite>> arrowSprites;
  // The open part of the screen the arrow keeps to, canvas units in from each edge.
  float insetLeft = 70, insetRight = 70, insetTop = 140, insetBottom = 250;
  float screenMargin = 20;  // a mark nearer the edge than this is as good as off screen
  float besideMark = 95;    // how far from a hidden mark the arrow stands, canvas units

  void onStart() override;
  void onLateFrame() override;

  // Where the mark is, and whether the player can see it.
  enum class View { InView, OffScreen, Behind, Covered, Blocked };
  View view() const { return view_; }
  bool pointing() const { return pointing_; }
  // The arrow's direction on the screen, degrees counter-clockwise from right.
  float pointingAngle() const { return angle_; }

  // The picture for a screen direction (degrees counter-clockwise from right).
  static size_t spriteFor(float degrees, size_t count);
  // Rectangles (screen pixels) of the interface pictures that hide the world now: every
  // picture under `interfaceRoot` but the arrow's own, shown and smaller than half the screen.
  std::vector<Rect> covers();
  // True when a solid collider, other than the craft's own, lies between the camera and
  // the mark.
  static bool blocked(Vec3 eye, Vec3 mark);

 private:
  View look(const Camera& camera, Vec3 mark, const std::vector<Rect>& hiding, Vec2& screen) const;
  // Screen pixels the arrow and its distance take when the arrow stands at `at`.
  Rect footprint(Vec2 at) const;
  // `at`, moved towards `towards` off any of the rectangles the arrow would overlap there.
  Vec2 clearOf(const std::vector<Rect>& hiding, Vec2 at, Vec2 towards) const;
  void hide();
  void place(Vec2 pixels, float degrees, float metres);

  struct Picture {
    Ref<UiImage> image;
    Rect rect;  // screen pixels, for laidOutFor_
  };
  std::vector<Picture> pictures_;  // under interfaceRoot, gathered at start
  Vec2 laidOutFor_{};              // the screen size the rectangles were worked out for
  View view_ = View::InView;
  bool pointing_ = false;
  float angle_ = 0;
};

}  // namespace rw
