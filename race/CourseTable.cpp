#include "race/CourseTable.h"

#include <cmath>
#include <iterator>

namespace rw {

namespace {

// Each course asks for something of its own, from a small set of features: a slalom of close
// rings that pays for braking; a hairpin tighter than the craft turns at full speed (about
// 19 m at 25 units a second); a channel between islands or walls where a knock costs; a long
// arc whose inside line is shorter but passes rocks; rocks on the straight line between two
// rings. The plain line (full throttle, straight at the next ring) runs into those rocks and
// loops round the slaloms, so it finishes the first course with over a third of the clock to
// spare and has less to spare on every course after (the course test proves it); a driver
// who reads the course is far quicker. The first leg of each course runs from the start line
// to the first ring; the last leads to the finish gate. Rocks stand on the plain line a rock's
// radius less half a metre to its side, where it glances off rather than sticking fast.
//
// The author time of each course is the time of its author run (assets/author/LevelN.run,
// made by tools/courselab and raced by the course test), and the medals come from it
// (medalTimesFor).
//
// The looks (sky, sun colour, sun pitch and yaw, intensity, ambient, water, fenced edge) go
// from midday lagoons on the first courses to the afternoon and a sunset on the last ones.
using Kind = CourseObstacle::Kind;

// clang-format off
const Course kCourses[] = {
    // 0: a lazy S to the north with one rock on the line: the buttons, and a first knock.
    {.ringQuota = 4,
     .timeBonus = 0,
     .legs = {{0, 90}, {22.38f, 91.92f}, {-31.84f, 91.24f}, {-24.23f, 90.14f}, {40.82f, 80.62f},
              {11.31f, 63.25f}},
     .obstacles = {{Kind::Rock, 2, 63.51f, -0.66f, 2}},
     .authorTime = 22.34f,
     .look = {{0.55f, 0.82f, 0.97f}, {1.00f, 0.97f, 0.90f}, 52, -30, 1.05f, 0.45f,
              "water", false}},
    // 1: a slalom north through four rings, then a sweeping hook to the right.
    {.ringQuota = 6,
     .timeBonus = 5,
     .legs = {{0, 110}, {14.93f, 46.57f}, {-43, 51}, {56.14f, 51}, {6.74f, 127.88f},
              {41.16f, 103.08f}, {46.94f, 101.24f}},
     .obstacles = {{Kind::Rock, 4, 95.84f, -1.73f, 2},
                   {Kind::Rock, 6, 63.56f, -0.32f, 2}},
     .authorTime = 25.54f,
     .look = {{0.58f, 0.84f, 0.96f}, {1.00f, 0.96f, 0.88f}, 48, 20, 1.05f, 0.45f,
              "water", true}},
    // 2: twin gaps: north through a narrow gap between two islands, round the head of a
    // long island and back south through the second gap.
    {.ringQuota = 7,
     .timeBonus = 7,
     .legs = {{14.04f, 103.08f}, {-29.56f, 93.41f}, {-1.47f, 75.29f}, {67.19f, 78.1f},
              {74.4f, 70.46f}, {63.05f, 82.73f}, {2.98f, 81.39f}, {10.42f, 69.64f}},
     .obstacles = {{Kind::Rock, 6, 49.08f, -1.65f, 2},
                   {Kind::Rock, 7, 37.38f, 2, 2},
                   {Kind::Island, 2, 7.84f, -15.38f, 9.5f},
                   {Kind::Island, 1, 86.23f, 14.61f, 8},
                   {Kind::Island, 5, 34.21f, 51.91f, 18},
                   {Kind::Island, 6, 1.35f, 18.06f, 8.5f},
                   {Kind::Island, 5, 82.46f, -17.11f, 9}},
     .authorTime = 28.10f,
     .look = {{0.50f, 0.80f, 0.98f}, {1.00f, 0.98f, 0.92f}, 58, -60, 1.05f, 0.45f,
              "water", false}},
    // 3: the long bend: rings on a wide arc round a lagoon island, rocks on the chords.
    {.ringQuota = 8,
     .timeBonus = 10,
     .legs = {{0, 95}, {13.95f, 76.37f}, {-8.95f, 68.4f}, {40, 68.4f}, {40, 68.4f}, {40, 68.4f},
              {40, 68.4f}, {40, 68.4f}, {31.16f, 151.35f}},
     .obstacles = {{Kind::Rock, 2, 30.91f, -2.16f, 2.5f},
                   {Kind::Rock, 4, 31.19f, -3.78f, 2.5f},
                   {Kind::Rock, 6, 31.02f, -4.18f, 2.5f},
                   {Kind::Island, 2, 34.2f, 93.97f, 40}},
     .authorTime = 31.06f,
     .look = {{0.62f, 0.86f, 0.95f}, {1.00f, 0.95f, 0.86f}, 44, 60, 1.00f, 0.45f,
              "water", true}},
    // 4: the harbour: out of a walled channel in a hard right, round to a second channel
    // entered straight, and home.
    {.ringQuota = 9,
     .timeBonus = 15,
     .legs = {{0, 100}, {0, 80}, {20.43f, 108.85f}, {51.97f, 86.02f}, {30.27f, 82},
              {79.86f, 90.09f}, {-9.06f, 70.46f}, {38.67f, 82.68f}, {39.41f, 63.25f},
              {41.63f, 76.16f}},
     .obstacles = {{Kind::Rock, 4, 49.97f, 1.05f, 2},
                   {Kind::Rock, 7, 50.57f, 0.66f, 2},
                   {Kind::Wall, 1, 77.5f, -11, 75, 0},
                   {Kind::Wall, 1, 77.5f, 11, 75, 0},
                   {Kind::Wall, 6, 21.57f, -12.63f, 130, 6.52f},
                   {Kind::Wall, 6, 19.08f, 9.23f, 130, 6.52f}},
     .authorTime = 35.62f,
     .look = {{0.70f, 0.84f, 0.92f}, {1.00f, 0.93f, 0.80f}, 38, 140, 1.00f, 0.44f,
              "water", false}},
    // 5: pier switchbacks: four piers from alternate shores, a hairpin round each head.
    {.ringQuota = 11,
     .timeBonus = 25,
     .legs = {{10.62f, 91.16f}, {10.46f, 99.63f}, {142.13f, 73.7f}, {-4.79f, 51.79f},
              {-138.37f, 75.12f}, {5.97f, 53.6f}, {137.19f, 73.7f}, {-4.79f, 51.79f},
              {-135.23f, 76.77f}, {-10.39f, 126.34f}, {-52.61f, 87.47f}, {-36.95f, 97.8f}},
     .obstacles = {{Kind::Rock, 2, 44.53f, -15.81f, 2},
                   {Kind::Rock, 6, 46.64f, -18.19f, 2},
                   {Kind::Rock, 10, 55.26f, 4.02f, 2},
                   {Kind::Rock, 11, 59.9f, -1.17f, 2},
                   {Kind::Wall, 0, 75.34f, 37.15f, 201.6f, -10.62f},
                   {Kind::Wall, 2, 15.51f, -39.78f, 201.6f, 16.78f},
                   {Kind::Wall, 7, 33.01f, 38.34f, 201.6f, 21.57f},
                   {Kind::Wall, 9, 37.48f, -37.23f, 201.6f, -12.8f}},
     .authorTime = 42.10f,
     .look = {{0.84f, 0.82f, 0.74f}, {1.00f, 0.90f, 0.72f}, 32, 170, 1.00f, 0.44f,
              "water", true}},
    // 6: the rock garden: a tight slalom north, a long sweep east, a second slalom home.
    {.ringQuota = 12,
     .timeBonus = 35,
     .legs = {{0, 70}, {-16.7f, 41.76f}, {51.92f, 41.62f}, {-70.44f, 41.62f}, {70.44f, 41.62f},
              {-70.44f, 41.62f}, {71.49f, 172.41f}, {39.31f, 180.69f}, {58.57f, 143.56f},
              {10.63f, 41.62f}, {70.44f, 41.62f}, {-70.44f, 41.62f}, {55.47f, 179.08f}},
     .obstacles = {{Kind::Rock, 2, 5.96f, -26.24f, 3},
                   {Kind::Rock, 4, 27.01f, 34.79f, 2.5f},
                   {Kind::Rock, 5, 37.77f, -22.3f, 3.5f},
                   {Kind::Rock, 6, 44.2f, 19.66f, 3},
                   {Kind::Rock, 7, 95.88f, -11.48f, 4},
                   {Kind::Rock, 8, 95.4f, 4.95f, 3},
                   {Kind::Rock, 9, 62.67f, -19.42f, 3.5f},
                   {Kind::Rock, 10, 56.51f, 17.64f, 2.5f},
                   {Kind::Rock, 0, 37.44f, 1.5f, 2},
                   {Kind::Rock, 6, 110.87f, -11.29f, 2},
                   {Kind::Rock, 7, 68.48f, -1.84f, 2},
                   {Kind::Rock, 7, 143.5f, -0.62f, 2},
                   {Kind::Rock, 8, 100.9f, -0.6f, 2},
                   {Kind::Rock, 12, 57.79f, -19.29f, 2},
                   {Kind::Rock, 12, 141.84f, -3.05f, 2}},
     .authorTime = 44.40f,
     .look = {{0.90f, 0.78f, 0.64f}, {1.00f, 0.86f, 0.66f}, 26, 190, 1.00f, 0.45f,
              "water_deep", false}},
    // 7: the archipelago: through gaps, tight round a small island's head, round the west
    // island and home across the top.
    {.ringQuota = 13,
     .timeBonus = 40,
     .legs = {{0, 100}, {18.43f, 94.87f}, {23.64f, 97}, {89.04f, 73}, {3.89f, 33.94f},
              {90, 33.94f}, {7.52f, 75.6f}, {-7.52f, 84.85f}, {29.05f, 72.8f}, {65.71f, 85.15f},
              {45.43f, 110.45f}, {27.71f, 101.24f}, {36.54f, 85.44f}, {10.57f, 126.92f}},
     .obstacles = {{Kind::Rock, 1, 57.74f, 1.3f, 2},
                   {Kind::Rock, 3, 42.4f, -11.16f, 2},
                   {Kind::Rock, 6, 43.34f, 0.27f, 2},
                   {Kind::Rock, 7, 47.69f, -2.01f, 2},
                   {Kind::Rock, 10, 68.43f, 0.35f, 2},
                   {Kind::Rock, 11, 63.92f, 0.89f, 2},
                   {Kind::Rock, 13, 84.09f, -1.7f, 2},
                   {Kind::Island, 1, 88.54f, -18.97f, 11},
                   {Kind::Island, 2, 11.92f, 16.19f, 8},
                   {Kind::Island, 5, 16.97f, 16.97f, 14},
                   {Kind::Island, 6, 58.81f, 18.62f, 10},
                   {Kind::Island, 7, 20.51f, -13.44f, 9},
                   {Kind::Island, 10, 44.36f, 46.17f, 26},
                   {Kind::Island, 12, 38.04f, 40.96f, 14},
                   {Kind::Island, 9, 39.39f, -15, 9}},
     .authorTime = 48.96f,
     .look = {{0.95f, 0.70f, 0.55f}, {1.00f, 0.80f, 0.60f}, 20, 200, 0.98f, 0.46f,
              "water_deep", true}},
    // 8: the canal: four bends in a walled canal with rocks in it, out of its head in a
    // hairpin and home down the outside.
    {.ringQuota = 14,
     .timeBonus = 50,
     .legs = {{0, 150}, {0, 105}, {21.04f, 83.57f}, {25.43f, 82.76f}, {-22.51f, 73.87f},
              {-23.96f, 90}, {-7.02f, 98.24f}, {-39.83f, 65.8f}, {1.85f, 67.88f}, {35.54f, 72.99f},
              {9.46f, 75}, {-41.19f, 79.73f}, {-126.72f, 107.38f}, {-5.75f, 135.83f}, {0, 135.83f}},
     .obstacles = {{Kind::Rock, 1, 72.75f, 1.5f, 2},
                   {Kind::Rock, 3, 50.55f, 1.05f, 2},
                   {Kind::Rock, 4, 41.28f, -1.38f, 2},
                   {Kind::Rock, 5, 48.13f, 2.07f, 2},
                   {Kind::Rock, 6, 65.6f, 1.22f, 2},
                   {Kind::Rock, 8, 35.89f, -1.96f, 2},
                   {Kind::Rock, 9, 40.51f, -2.18f, 2},
                   {Kind::Rock, 10, 32.79f, 2.07f, 2},
                   {Kind::Rock, 12, 72.06f, 13.7f, 2},
                   {Kind::Rock, 13, 93.33f, -1.81f, 2},
                   {Kind::Rock, 14, 93.41f, 2.31f, 2},
                   {Kind::Wall, 1, 19.5f, -22.5f, 219, 0},
                   {Kind::Wall, 1, 19.5f, 22.5f, 219, 0},
                   {Kind::Wall, 3, 39.77f, -21.41f, 127.71f, -1.47f},
                   {Kind::Wall, 3, 40.92f, 23.58f, 127.71f, -1.47f},
                   {Kind::Wall, 5, 67.5f, -22.5f, 168, 0},
                   {Kind::Wall, 5, 67.5f, 22.5f, 168, 0},
                   {Kind::Wall, 7, 66.52f, -22.49f, 127.71f, 1.85f},
                   {Kind::Wall, 7, 65.07f, 22.49f, 127.71f, 1.85f},
                   {Kind::Wall, 10, 25.5f, -22.5f, 129, 0},
                   {Kind::Wall, 10, 25.5f, 22.5f, 129, 0}},
     .authorTime = 59.18f,
     .look = {{0.96f, 0.64f, 0.56f}, {1.00f, 0.76f, 0.58f}, 16, 170, 0.95f, 0.47f,
              "water_deep", false}},
    // 9: the gauntlet: a tight slalom, a hairpin round a pier head, a walled channel with
    // rocks, an arc round an island and a run home past rocks.
    {.ringQuota = 16,
     .timeBonus = 60,
     .legs = {{0, 70}, {-16.7f, 41.76f}, {51.92f, 41.62f}, {-70.44f, 41.62f}, {70.44f, 41.62f},
              {-70.44f, 41.62f}, {52.47f, 180.73f}, {130.2f, 72.49f}, {34.08f, 97.53f},
              {-5.34f, 78.17f}, {-17.99f, 126.01f}, {-41.63f, 72.67f}, {-74.93f, 78.27f},
              {-38.06f, 104.2f}, {-22.01f, 102.77f}, {43.45f, 107.59f}, {3.06f, 110.5f}},
     .obstacles = {{Kind::Rock, 0, 37.44f, 1.5f, 2},
                   {Kind::Rock, 6, 138.99f, -8.2f, 2},
                   {Kind::Rock, 7, 43.15f, -14.65f, 2},
                   {Kind::Rock, 8, 65.3f, -1.9f, 2},
                   {Kind::Rock, 9, 45.55f, 1.7f, 2},
                   {Kind::Rock, 10, 83.8f, 0.67f, 2},
                   {Kind::Rock, 11, 35.32f, 2.79f, 2},
                   {Kind::Rock, 12, 37.17f, 9.2f, 2},
                   {Kind::Rock, 13, 61.83f, -1.17f, 2},
                   {Kind::Rock, 14, 60.36f, 1.76f, 2},
                   {Kind::Rock, 15, 5.84f, -0.66f, 2},
                   {Kind::Rock, 15, 65.02f, -3.55f, 2},
                   {Kind::Rock, 16, 7.7f, -1.16f, 2},
                   {Kind::Rock, 16, 67.76f, 2.91f, 2},
                   {Kind::Island, 12, 49.66f, -61.54f, 22},
                   {Kind::Wall, 6, 63.41f, 36.43f, 201.5f, -17.25f},
                   {Kind::Wall, 9, 10.71f, -14.02f, 188.5f, 3.81f},
                   {Kind::Wall, 9, 9.1f, 10.13f, 188.5f, 3.81f}},
     .authorTime = 58.54f,
     .look = {{0.93f, 0.56f, 0.48f}, {1.00f, 0.72f, 0.52f}, 12, 185, 0.95f, 0.48f,
              "water_deep", true}},
};
// clang-format on
static_assert(std::size(kCourses) == kCourseCount, "kCourseCount counts the rows of kCourses");

// Every ring stands on the water; its centre is this high above it.
constexpr float kRingHeight = 2.f;

// Walks the legs from the start line: one place per leg end.
std::vector<CoursePlace> walk(const Course& c) {
  std::vector<CoursePlace> out;
  Vec3 p = kCourseStart;
  float heading = 0;
  for (const CourseLeg& leg : c.legs) {
    heading += leg.turn;
    const float rad = heading * kDeg2Rad;
    p += Vec3(std::sin(rad), 0, std::cos(rad)) * leg.length;
    out.push_back({{p.x, kRingHeight, p.z}, heading});
  }
  return out;
}

}  // namespace

const Course* courseFor(int level) {
  return level >= 0 && level < kCourseCount ? &kCourses[level] : nullptr;
}

int32_t courseRingQuota(int level) {
  const Course* c = courseFor(level);
  return c ? c->ringQuota : 0;
}

std::vector<CoursePlace> courseRings(int level) {
  const Course* c = courseFor(level);
  if (!c || c->legs.empty()) return {};
  std::vector<CoursePlace> places = walk(*c);
  places.pop_back();  // the last leg ends at the gate
  return places;
}

CoursePlace courseGate(int level) {
  const Course* c = courseFor(level);
  if (!c || c->legs.empty()) return {kCourseStart, 0};
  CoursePlace gate = walk(*c).back();
  gate.position.y = 0;
  return gate;
}

CourseView courseCameraView(int level) {
  // Ahead of the gate and off to the side, high enough to see the craft glide to rest.
  const CoursePlace gate = courseGate(level);
  const Quat r = gate.rotation();
  const Vec3 view = gate.position + r * Vec3(14, 7, 24);
  const Vec3 lookAt = gate.position + r * Vec3(0, 0, 12);
  return {view, Quat::lookRotation(lookAt - view)};
}

float MedalTimes::operator[](int i) const {
  switch (i) {
    case 0: return bronze;
    case 1: return silver;
    case 2: return gold;
    case 3: return wake;
    default: return 0;
  }
}

MedalTimes medalTimesFor(float authorTime) {
  if (!(authorTime > 0)) return {};
  // In hundredths, so a share that comes out on a tenth is not pushed past it by rounding.
  const auto slower = [&](float share) {
    const double hundredths = std::round(authorTime * 100.0 * (1.0 + share));
    return static_cast<float>(std::ceil(hundredths / 10.0 - 1e-9) / 10.0);
  };
  return {slower(kBronzeShare), slower(kSilverShare), slower(kGoldShare), authorTime};
}

MedalTimes courseMedalTimes(int level) {
  const Course* c = courseFor(level);
  return c ? medalTimesFor(c->authorTime) : MedalTimes{};
}

std::vector<CourseObstaclePlace> courseObstacles(int level) {
  const Course* c = courseFor(level);
  if (!c) return {};
  const std::vector<CoursePlace> ends = walk(*c);
  std::vector<CourseObstaclePlace> out;
  for (const CourseObstacle& o : c->obstacles) {
    if (o.leg < 0 || static_cast<size_t>(o.leg) >= ends.size()) continue;
    const Vec3 from = o.leg == 0 ? kCourseStart : ends[static_cast<size_t>(o.leg) - 1].position;
    const float heading = ends[static_cast<size_t>(o.leg)].heading;
    const Quat r = Quat::euler(0, heading, 0);
    Vec3 at = Vec3(from.x, 0, from.z) + r * Vec3(o.side, 0, o.along);
    out.push_back({o.kind, at, heading + o.angle, o.size});
  }
  return out;
}

Medal medalFor(int level, float seconds) {
  const MedalTimes times = courseMedalTimes(level);
  if (seconds <= 0 || times.bronze <= 0) return Medal::None;
  for (int i = kMedalCount - 1; i >= 0; --i)
    if (seconds <= times[i]) return static_cast<Medal>(i + 1);
  return Medal::None;
}

MedalTarget nextMedalTarget(int level, Medal held) {
  const int next = static_cast<int>(held) + 1;
  const MedalTimes times = courseMedalTimes(level);
  if (next < 1 || next > kMedalCount || times[next - 1] <= 0) return {};
  return {static_cast<Medal>(next), times[next - 1]};
}

const char* medalName(Medal medal) {
  switch (medal) {
    case Medal::Bronze: return "Bronze";
    case Medal::Silver: return "Silver";
    case Medal::Gold: return "Gold";
    case Medal::Wake: return "Wake";
    case Medal::None: break;
  }
  return "";
}

}  // namespace rw
