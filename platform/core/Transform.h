// Transform: position, rotation and scale of a scene object relative to its parent,
// and the ordered list of children. World values are derived through the parent chain.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rw {

class Transform : public Component {
 public:
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat q);
  void setLocalScale(Vec3 s);
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 deg) { setLocalRotation(Quat::euler(deg)); }

  Vec3 position() const;
  Quat rotation() const;
  // Scale as seen from the world, ignoring skew: the product of the chain's scales.
  Vec3 lossyScale() const;
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  void setPositionAndRotation(Vec3 p, Quat q);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  Vec3 right() const { return rotation() * Vec3::right(); }

  // Point and direction conversions through position, rotation and scale.
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

  // Rotation by Euler angles in the object's own frame (self) or the world's.
  void rotate(Vec3 eulerDeg, bool worldSpace = false);
  void rotate(Vec3 axis, float angleDeg, bool worldSpace = false);
  void translate(Vec3 delta, bool worldSpace = false);
  void lookAt(Vec3 worldPoint, Vec3 worldUp = Vec3::up());

  Transform* parent() const { return parent_; }
  // Keeps the world pose when keepWorld is true (the usual case for run-time reparenting).
  void setParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Transform* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  Transform* root();
  Transform* find(const std::string& childName) const;
  bool isChildOf(const Transform* ancestor) const;

  // Bumped on every change of this transform or any ancestor, so listeners such as
  // physics bodies can tell that code moved the object.
  uint64_t version() const;

 private:
  friend class SceneObject;
  friend class Engine;
  void changed();
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t version_ = 0;
};

}  // namespace rw
