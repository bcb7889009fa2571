// CourseFingerprint: a hash of everything about a course that a run's simulation uses,
// taken from the race as the lights release the craft: the course and its ring quota, the
// clock it starts with, gravity, every collider in play (its object's place in the scene and tags
// up to the root, its shape and settings, its mesh's triangles, where it stands and how it is
// scaled, and the components that answer its contacts: the rings, the gate, the boundaries), every
// rigid body with its settings, and the ring positions still to come (their rings are copies
// of the one already standing). A run file carries the hash of its course, so a run of a
// course that has changed since (a ring moved, a rock grown, the quota raised) is never
// taken for a run of today's, while a course file written out differently, or a change to
// its looks, leaves it as it was.
#pragma once

#include <cstdint>

namespace rw {

class JetSkiControls;

// `clock`: seconds on the race's clock as the race started (the clock runs with the frames
// from the release, so by the release's first step a frame may have taken some off).
uint64_t courseDataHash(const JetSkiControls& craft, float clock);

}  // namespace rw
