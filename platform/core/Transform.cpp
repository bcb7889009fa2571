/*
 * Stores each pose relative to the parent and works out world values by recursing up the parent
 * chain on each call; nothing in world space is cached. World setters convert through the parent
 * and then store local values. Every setter ends in changed(), which stamps the transform so that
 * version() can reveal a move made here or on an ancestor. setParent relinks both sides and
 * reports to the engine last.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace rw {

namespace {
// One counter serves all transforms, so a new stamp exceeds every earlier one. With separate
// counters, a child going from 2 to 3 under a parent at 9 would still report 9.
uint64_t nextVersion() {
  static uint64_t counter = 0;
  return ++counter;
}
// A scale axis near zero gets inverse 0 instead of a division by zero: (2, 0, 4) gives (0.5, 0,
// 0.25). Points converted back lose that axis.
Vec3 safeInverseScale(Vec3 s) {
  auto inv = [](float v) { return std::fabs(v) < 1e-12f ? 0.f : 1.f / v; };
  return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

void Transform::changed() { version_ = nextVersion(); }

uint64_t Transform::version() const {
  uint64_t v = version_;
  for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
  return v;
}

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  changed();
}
void Transform::setLocalRotation(Quat q) {
  localRotation_ = q.normalized();
  changed();
}
void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  changed();
}

Vec3 Transform::position() const {
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

Vec3 Transform::lossyScale() const {
  return parent_ ? Vec3::scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::setPosition(Vec3 p) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
  changed();
}

void Transform::setRotation(Quat q) {
  localRotation_ = (parent_ ? parent_->rotation().inverse() * q : q).normalized();
  changed();
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
  setPosition(p);
  setRotation(q);
}

Vec3 Transform::transformPoint(Vec3 local) const {
  // Scale, then rotate, then offset: at position (1, 0, 0) with scale 2 and no rotation, (3, 0, 0)
  // becomes (7, 0, 0).
  Vec3 p = localPosition_ + localRotation_ * Vec3::scale(localScale_, local);
  return parent_ ? parent_->transformPoint(p) : p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
  // Undoes transformPoint in reverse order, outermost parent first: (7 - 1) * 0.5 gives 3 again.
  return Vec3::scale(safeInverseScale(localScale_),
                     localRotation_.inverse() * (p - localPosition_));
}

void Transform::rotate(Vec3 eulerDeg, bool worldSpace) {
  Quat r = Quat::euler(eulerDeg);
  // Multiplying on the left turns about the world axes, on the right about the object's own.
  if (worldSpace)
    setRotation(r * rotation());
  else
    setLocalRotation(localRotation_ * r);
}

void Transform::rotate(Vec3 axis, float angleDeg, bool worldSpace) {
  Quat r = Quat::angleAxis(angleDeg, axis);
  if (worldSpace)
    setRotation(r * rotation());
  else
    setLocalRotation(localRotation_ * r);
}

void Transform::translate(Vec3 delta, bool worldSpace) {
  // A local delta is rotated but not scaled, so its length stays in world units.
  setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::lookAt(Vec3 worldPoint, Vec3 worldUp) {
  Vec3 d = worldPoint - position();
  // Closer than about 1e-6 there is no usable direction, so the rotation is kept.
  if (d.sqrLength() < 1e-12f) return;
  setRotation(Quat::lookRotation(d, worldUp));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::find(const std::string& childName) const {
  for (Transform* c : children_)
    if (c->object().name() == childName) return c;
  return nullptr;
}

// A transform counts as its own child here, which is how setParent also refuses to parent an
// object to itself.
bool Transform::isChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  if (parent && parent->isChildOf(this)) return;  // would make a cycle
  // The world pose must be read before the link changes, since it is derived through the old
  // parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  Transform* old = parent_;
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(wp) : wp;
    localRotation_ = (parent_ ? parent_->rotation().inverse() * wr : wr).normalized();
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
    // World scale 6 under a new parent of scale 2 becomes local 3. Under a zero-scaled axis the
    // local scale becomes 0.
    localScale_ = Vec3::scale(ws, safeInverseScale(ps));
  }
  changed();
  object().engine().objectReparented(object(), old);
}

}  // namespace rw
