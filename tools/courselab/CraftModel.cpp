/*
 * Flattens a race scene into boxes and discs on the water, then moves a craft over them with plain
 * arithmetic. ModelCourse::read needs a CourseRace to load the level; the stepping afterwards does
 * not touch the engine. CraftModel sorts the solids into a grid once, and step() then changes only
 * the caller's CraftState, so one model can follow many lines. The model holds its course by
 * reference: the course must outlive it and keep its solids unchanged, because the grid stores
 * indices into them.
 */
#include "CraftModel.h"

#include <algorithm>
#include <cmath>

#include "CourseRace.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "race/HurdleCont.h"
#include "race/JetSkiControls.h"
#include "race/MissionComplete.h"

namespace rw::courselab {

namespace {

// The craft's driving, per physics step (as the craft's own).
constexpr float kMaxForwardSpeed = 25.f;
constexpr float kMaxReverseSpeed = -10.f;
constexpr float kAccelerateStep = 0.1f;
constexpr float kReverseStep = -0.2f;
constexpr float kBrakeStep = 1.f;
// Degrees a step: with steps of 0.02 s, 75 degrees a second.
constexpr float kYawStep = 1.5f;

Vec2 flat(Vec3 v) { return {v.x, v.z}; }

Vec2 unitFlat(Vec3 v) {
  const Vec2 f = flat(v);
  const float l = f.length();
  // A vector pointing straight up or down has no direction on the water; +Z stands in, which
  // avoids dividing by zero.
  return l > 1e-6f ? f * (1.f / l) : Vec2{0, 1};
}

// Across is the along vector turned a quarter to the right: (z, -x).
Vec2 across(Vec2 along) { return {along.y, -along.x}; }

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// A box collider's footprint on the water: its centre and depth axis turned with its
// object, its size scaled.
WaterBox footprint(const BoxCollider& box) {
  const Transform& t = box.transform();
  const Vec3 scale = t.lossyScale();
  // The box is taken as upright, its forward axis flattened. Scale may be negative on a mirrored
  // object, hence the absolute values: a size of 4 scaled by -2 gives a half extent of 4.
  return {flat(t.transformPoint(box.center)),
          unitFlat(t.forward()),
          {std::fabs(box.size.x * scale.x) / 2, std::fabs(box.size.z * scale.z) / 2}};
}

}  // namespace

float CraftState::heading() const {
  const Vec3 f = rotation * Vec3::forward();
  // With x first and z second the angle is 0 along +Z and 90 along +X.
  return std::atan2(f.x, f.z) * kRad2Deg;
}

ModelCourse ModelCourse::read(CourseRace& race, int level) {
  ModelCourse c;
  c.level = level;
  JetSkiControls* craft = race.load(level);
  // A course that did not load keeps its level but has no rings and a quota of 0.
  if (!craft) return c;
  Engine& engine = race.engine();
  c.quota = MenuManagerState::CurrentRings;
  c.step = race.step();
  c.clock = craft->TimeLeft;
  c.start = craft->transform().position();
  c.startRotation = craft->transform().rotation();
  // The ring of the scene's start, then the places the passes put the next ones.
  for (HurdleCont* ring : engine.findComponents<HurdleCont>())
    if (auto* box = ring->object().getComponent<BoxCollider>()) c.rings.push_back(footprint(*box));
  if (!c.rings.empty()) {
    // The later places carry only a position and a direction, so they take the first ring's size;
    // without a first ring they are left out.
    const Vec2 half = c.rings.front().half;
    for (const auto& place : craft->InsPos)
      if (place) c.rings.push_back({flat(place->position()), unitFlat(place->forward()), half});
  }
  if (auto* gate = engine.findComponent<MissionComplete>())
    if (auto* box = gate->object().getComponent<BoxCollider>()) c.gate = footprint(*box);
  const Transform& boat = craft->transform();
  float hullX = 0, hullZ = 0;
  for (BoxCollider* box : engine.findComponents<BoxCollider>()) {
    // Rings and gate are triggers, which the craft passes through; only solid boxes count here.
    if (box->isTrigger) continue;
    if (box->transform().isChildOf(&boat)) {
      // The hull's boxes, in the craft's own frame.
      const Vec3 at = boat.inverseTransformPoint(box->transform().transformPoint(box->center));
      // The hull is kept as one rectangle centred on the craft's origin, so it reaches as far on
      // both sides as the farthest box does on one: a box 1 wide and 0.2 off centre gives 0.7.
      hullX = std::max(hullX, std::fabs(at.x) + box->size.x / 2);
      hullZ = std::max(hullZ, std::fabs(at.z) + box->size.z / 2);
      continue;
    }
    c.boxes.push_back(footprint(*box));
  }
  c.craftHalf = {hullX, hullZ};
  for (SphereCollider* sphere : engine.findComponents<SphereCollider>()) {
    if (sphere->isTrigger || sphere->transform().isChildOf(&boat)) continue;
    const Transform& t = sphere->transform();
    const Vec3 s = t.lossyScale();
    // A sphere stays round under uneven scale, so the largest axis decides. With a radius of 5 and
    // its centre 3 below the water, it leaves a disc of radius 4; one that does not reach the
    // surface is dropped.
    const float r = sphere->radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    const Vec3 centre = t.transformPoint(sphere->center);
    // Where the sphere cuts the water.
    if (std::fabs(centre.y) < r)
      c.discs.push_back({flat(centre), std::sqrt(r * r - centre.y * centre.y)});
  }
  return c;
}

CraftModel::CraftModel(const ModelCourse& course, float clearance, float ringMargin)
    : course_(course), clearance_(clearance), ringMargin_(ringMargin) {
  indexSolids();
}

// Each solid goes in every cell its reach (its size, the clearance and the hull's half
// diagonal) can touch.
void CraftModel::indexSolids() {
  // The half diagonal covers the hull at whatever angle it is turned.
  const float hull = course_.craftHalf.length() + clearance_;
  struct Reach {
    Vec2 centre;
    float radius;
  };
  std::vector<Reach> discs, boxes;
  float minX = 1e9f, minZ = 1e9f, maxX = -1e9f, maxZ = -1e9f;
  auto grow = [&](const Reach& r) {
    minX = std::min(minX, r.centre.x - r.radius);
    maxX = std::max(maxX, r.centre.x + r.radius);
    minZ = std::min(minZ, r.centre.y - r.radius);
    maxZ = std::max(maxZ, r.centre.y + r.radius);
  };
  for (const WaterDisc& d : course_.discs)
    grow(discs.emplace_back(Reach{d.centre, d.radius + hull}));
  for (const WaterBox& b : course_.boxes)
    grow(boxes.emplace_back(Reach{b.centre, b.half.length() + hull}));
  // The reaches were added in course order, so these indices fit the course's own lists as well.
  for (uint32_t i = 0; i < discs.size(); ++i) outside_.discs.push_back(i);
  for (uint32_t i = 0; i < boxes.size(); ++i) outside_.boxes.push_back(i);
  // Without solids the grid keeps zero columns, and touches() falls back on the empty `outside_`.
  if (minX > maxX) return;
  gridOrigin_ = {minX, minZ};
  // The 1 added gives the far edge a cell: 100 m makes 7 columns of 16 m, and exactly 96 m also
  // makes 7.
  gridColumns_ = static_cast<int>((maxX - minX) / kCellSize) + 1;
  gridRows_ = static_cast<int>((maxZ - minZ) / kCellSize) + 1;
  cells_.assign(static_cast<size_t>(gridColumns_ * gridRows_), {});
  // Fills the square around the reach, so a corner cell may list a solid that cannot touch there;
  // that costs a check but misses nothing.
  auto place = [&](const Reach& r, uint32_t index, bool disc) {
    const int x0 = static_cast<int>((r.centre.x - r.radius - minX) / kCellSize);
    const int x1 = static_cast<int>((r.centre.x + r.radius - minX) / kCellSize);
    const int z0 = static_cast<int>((r.centre.y - r.radius - minZ) / kCellSize);
    const int z1 = static_cast<int>((r.centre.y + r.radius - minZ) / kCellSize);
    for (int x = std::max(0, x0); x <= std::min(gridColumns_ - 1, x1); ++x)
      for (int z = std::max(0, z0); z <= std::min(gridRows_ - 1, z1); ++z) {
        Cell& c = cells_[static_cast<size_t>(z * gridColumns_ + x)];
        (disc ? c.discs : c.boxes).push_back(index);
      }
  };
  for (uint32_t i = 0; i < discs.size(); ++i) place(discs[i], i, true);
  for (uint32_t i = 0; i < boxes.size(); ++i) place(boxes[i], i, false);
}

CraftState CraftModel::start() const {
  CraftState s;
  s.position = course_.start;
  s.rotation = course_.startRotation;
  return s;
}

bool CraftModel::nextIsGate(const CraftState& s) const {
  // The second test also keeps `rings` a valid index for markPosition() and step() when the quota
  // is larger than the number of rings.
  return s.rings >= course_.quota || s.rings >= static_cast<int32_t>(course_.rings.size());
}

Vec2 CraftModel::markPosition(const CraftState& s) const {
  return nextIsGate(s) ? course_.gate.centre : course_.rings[static_cast<size_t>(s.rings)].centre;
}

bool CraftModel::inGate(Vec3 position, Quat rotation) const {
  // The negative growth shrinks the hull, so it must be that far inside the box to count.
  return overlaps(course_.gate, flat(position), unitFlat(rotation * Vec3::forward()), -ringMargin_);
}

// The hull (grown by `grow` all round) against the box, on the four axes of the two.
bool CraftModel::overlaps(const WaterBox& box, Vec2 at, Vec2 bow, float grow) const {
  const Vec2 half{course_.craftHalf.x + grow, course_.craftHalf.y + grow};
  const Vec2 side = across(bow), boxSide = across(box.along);
  const Vec2 d = at - box.centre;
  for (Vec2 axis : {bow, side, box.along, boxSide}) {
    // Both rectangles' half extents projected on this axis. If the centres lie farther apart than
    // that on one axis there is a gap: half widths of 0.5 and 2 reach 2.5, so centres 2.6 apart
    // are clear.
    const float reach = half.x * std::fabs(dot(side, axis)) + half.y * std::fabs(dot(bow, axis)) +
                        box.half.x * std::fabs(dot(boxSide, axis)) +
                        box.half.y * std::fabs(dot(box.along, axis));
    if (std::fabs(dot(d, axis)) > reach) return false;
  }
  return true;
}

bool CraftModel::touches(Vec2 at, Vec2 bow) const {
  // The craft's centre alone picks the cell, which is enough because each solid was entered with
  // the hull and clearance added. Rounding down, not towards zero, puts -0.5 in cell -1, off the
  // grid.
  const int x = static_cast<int>(std::floor((at.x - gridOrigin_.x) / kCellSize));
  const int z = static_cast<int>(std::floor((at.y - gridOrigin_.y) / kCellSize));
  const bool inGrid = x >= 0 && z >= 0 && x < gridColumns_ && z < gridRows_;
  const Cell& cell = inGrid ? cells_[static_cast<size_t>(z * gridColumns_ + x)] : outside_;
  const Vec2 side = across(bow);
  for (uint32_t i : cell.discs) {
    const WaterDisc& disc = course_.discs[i];
    const Vec2 d = disc.centre - at;
    // Clamping in the craft's own frame finds the hull's nearest point to the disc. Half a width
    // of 0.5 and a disc of radius 4 centred 4.7 to the side leave 4.2, which is under 4.3 and
    // touches at a clearance of 0.3.
    const float dx = std::clamp(dot(d, side), -course_.craftHalf.x, course_.craftHalf.x);
    const float dz = std::clamp(dot(d, bow), -course_.craftHalf.y, course_.craftHalf.y);
    const Vec2 nearest = at + side * dx + bow * dz;
    if ((disc.centre - nearest).length() < disc.radius + clearance_) return true;
  }
  for (uint32_t i : cell.boxes)
    if (overlaps(course_.boxes[i], at, bow, clearance_)) return true;
  return false;
}

void CraftModel::step(CraftState& s, const DriveInput& in) const {
  const float dt = course_.step;
  // The move uses the speed and heading from before this step's input: the first throttle step
  // from rest moves nothing, and the next moves 0.1 times the step time.
  s.position = s.position + (s.rotation * Vec3::forward()) * (s.speed * dt);
  if (in.BrakeCheck) {
    if (s.speed < 0)
      s.speed += kBrakeStep;
    else if (s.speed > 0)
      s.speed -= kBrakeStep;
  }
  // The limit is tested before adding, so the speed can end one step past it, at about 25.1. Brake
  // and throttle together both apply: 10 becomes 9.1.
  if ((in.keyW || in.SpeedCheck) && s.speed <= kMaxForwardSpeed) s.speed += kAccelerateStep;
  if ((in.keyS || in.DecelerateCheck) && s.speed >= kMaxReverseSpeed) s.speed += kReverseStep;
  // Left and right together cancel out. Normalizing keeps rounding errors from building up over
  // thousands of turns.
  if (in.keyD || in.TurnRightCheck)
    s.rotation = (s.rotation * Quat::angleAxis(kYawStep, Vec3::up())).normalized();
  if (in.keyA || in.TurnLeftCheck)
    s.rotation = (s.rotation * Quat::angleAxis(-kYawStep, Vec3::up())).normalized();
  ++s.steps;
  const Vec2 at = flat(s.position);
  const Vec2 bow = unitFlat(s.rotation * Vec3::forward());
  // Adds one for the step, however many solids the hull meets.
  if (touches(at, bow)) ++s.touches;
  if (nextIsGate(s)) {
    if (overlaps(course_.gate, at, bow, -ringMargin_)) s.finished = true;
    return;
  }
  // Only the next ring in order counts, one a step at most; when it completes the quota, the gate
  // is first looked at in the following step.
  if (overlaps(course_.rings[static_cast<size_t>(s.rings)], at, bow, -ringMargin_)) ++s.rings;
  // The gate turns a craft short of its quota away: the race is lost.
  else if (overlaps(course_.gate, at, bow, clearance_))
    ++s.touches;
}

}  // namespace rw::courselab
