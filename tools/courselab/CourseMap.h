// CourseMap: a course seen from above, as a picture: its water inside the edge, the islands
// and rocks, the walls, every ring (the way it faces) and the finish gate, with lines driven
// on it drawn over them (the craft's place at every step, darker where it was slow).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CraftModel.h"

namespace rw::courselab {

struct MapLine {
  std::vector<Vec2> points;  // the craft's place at each step
  std::vector<float> speeds;
  uint8_t rgb[3];
};

// Writes the map as a PNG at most `size` pixels on its longer side; false when it cannot.
bool writeCourseMap(const ModelCourse& course, const std::vector<MapLine>& lines,
                    const std::string& file, int size = 900);

}  // namespace rw::courselab
