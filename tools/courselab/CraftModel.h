// CraftModel: the craft's driving on a course, worked out without the engine, so a search can
// try a million lines where the engine races a few thousand. It follows the craft's own
// driving (the speed steps, the brake, the 1.5° turn step, the move along the bow each
// physics step) on the water plane, and takes the course from the race scene as the engine
// built it: the rings and their trigger boxes in order, the finish gate's box, and every
// solid collider (the edge, islands, rocks, walls) as a disc or a box.
//
// It does not bounce off things: it counts the steps the hull spends touching anything solid
// and drives on through, so a search can tell a line that touches less from one that
// touches more; only a line that touches nothing is worth anything. A line found here is
// raced again in the engine (CourseRace), which has the last word.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "race/DriveInput.h"

namespace rw::courselab {

class CourseRace;

// A rectangle on the water: centre, the unit vector along its depth (its local +Z) and its
// half extents across (x) and along (z).
struct WaterBox {
  Vec2 centre;
  Vec2 along;
  Vec2 half;
};

struct WaterDisc {
  Vec2 centre;
  float radius = 0;
};

struct ModelCourse {
  int level = 0;
  int32_t quota = 0;
  std::vector<WaterBox> rings;  // the first ring, then each ring position, in order
  WaterBox gate;
  std::vector<WaterDisc> discs;  // solid spheres (islands, rocks)
  std::vector<WaterBox> boxes;   // solid boxes (the edge, walls)
  Vec2 craftHalf;                // the craft's hull, half extents across and along
  Vec3 start;                    // the craft's position and rotation at the release
  Quat startRotation;
  float step = 0.02f;
  float clock = 0;  // seconds on the race's clock at the release

  // Reads the course of `level` from the race scene, as the engine builds it.
  static ModelCourse read(CourseRace& race, int level);
};

struct CraftState {
  Vec3 position;
  Quat rotation;
  float speed = 0;
  int32_t rings = 0;  // rings passed
  int64_t steps = 0;  // since the release
  bool finished = false;
  int32_t touches = 0;    // steps spent within `clearance` of something solid (or at the
                          // gate short of the quota, which the race would end there)
  float heading() const;  // degrees, 0 along +Z, positive to the right
};

class CraftModel {
 public:
  // `clearance`: metres around the hull a line must keep clear of anything solid.
  // `ringMargin`: metres of the hull that must be inside a ring's box for it to count, so a
  // line the model passes through a ring's edge still counts in the engine.
  CraftModel(const ModelCourse& course, float clearance = 0.3f, float ringMargin = 0.15f);

  CraftState start() const;
  // One physics step with `in` (button steering).
  void step(CraftState& s, const DriveInput& in) const;
  // The next mark the craft races for: the ring to pass, or the gate once the quota is in.
  bool nextIsGate(const CraftState& s) const;
  Vec2 markPosition(const CraftState& s) const;
  // The hull at this place, shrunk by the ring margin, in the finish gate's box.
  bool inGate(Vec3 position, Quat rotation) const;
  const ModelCourse& course() const { return course_; }

 private:
  bool overlaps(const WaterBox& box, Vec2 at, Vec2 bow, float grow) const;
  bool touches(Vec2 at, Vec2 bow) const;
  void indexSolids();

  const ModelCourse& course_;
  float clearance_;
  float ringMargin_;
  // The solid things near each cell of a grid over the water, so a step looks at a few.
  struct Cell {
    std::vector<uint32_t> discs, boxes;
  };
  static constexpr float kCellSize = 16.f;
  Vec2 gridOrigin_;
  int gridColumns_ = 0, gridRows_ = 0;
  std::vector<Cell> cells_;
  Cell outside_;  // for a craft past the grid: everything
};

}  // namespace rw::courselab
