/*
 * Draws the needle picture, turned by the object's rotation, into a square texture that the UI
 * image shows. onStart creates that texture, hangs it on the image through a new sprite and paints
 * it once; onLateFrame then compares the current angle with the last painted one and repaints on
 * enough change. If the image or a usable needle picture is missing, picture_ stays null and later
 * frames do nothing.
 */
#include "race/DialNeedle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UiImage.h"

namespace rw {

namespace {

constexpr float kRepaintStep = 0.5f;  // degrees the needle may lag before a repaint

}  // namespace

void DialNeedle::onStart() {
  auto* image = object().getComponent<UiImage>();
  if (!image || !needle || !needle->texture || needle->texture->width <= 0) {
    logWarning("DialNeedle on " + object().path() + " needs a UI image and a needle picture");
    return;
  }
  const Rect r = needle->pixelRect();
  // The longer edge sets the square, so a 20 by 100 needle gets 100 by 100 and fits lying flat as
  // well as upright.
  const int side = static_cast<int>(std::max(r.width, r.height));
  picture_ = std::make_shared<Texture>(object().path() + " (needle)");
  picture_->resize(side, side);
  auto shown = std::make_shared<Sprite>(picture_->name());
  shown->texture = picture_;
  image->sprite = shown;
  paint(angle());
}

void DialNeedle::onLateFrame() {
  if (!picture_) return;
  const float now = angle();
  // The lag is measured from the last painted angle, so slow turns of 0.2 degrees add up and
  // repaint on the third frame.
  if (!painted_ || std::fabs(now - shown_) >= kRepaintStep) paint(now);
}

float DialNeedle::angle() const {
  const Vec3 up = transform().rotation() * Vec3::up();
  // A quarter turn counter-clockwise sends up to (-1, 0), and atan2(1, 0) gives +90.
  return std::atan2(-up.x, up.y) * kRad2Deg;
}

void DialNeedle::paint(float degrees) {
  const Texture& source = *needle->texture;
  const Rect r = needle->pixelRect();
  const int side = picture_->width;
  const float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
  const float half = side / 2.f;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // Turn the picture's point back by the angle to find it on the upright needle.
      const float dx = x + 0.5f - half, dy = y + 0.5f - half;
      const float ux = c * dx + s * dy, uy = -s * dx + c * dy;
      const int sx = static_cast<int>(std::floor(r.x + r.width / 2 + ux));
      const int sy = static_cast<int>(std::floor(r.y + r.height / 2 + uy));
      const bool inside = sx >= r.x && sy >= r.y && sx < r.x + r.width && sy < r.y + r.height;
      picture_->setPixel(x, y, inside ? source.pixel(sx, sy) : Color::clear());
    }
  ++picture_->revision;
  shown_ = degrees;
  painted_ = true;
}

RW_REGISTER_TYPE(DialNeedle, Behaviour,
                 [](TypeBuilder<DialNeedle>& t) { t.field("needle", &DialNeedle::needle); })

}  // namespace rw
