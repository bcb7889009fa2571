#include "AuthorLine.h"

#include <algorithm>
#include <cmath>

#include "race/JetSkiControls.h"

namespace rw::courselab {

namespace {

constexpr float kAimTolerance = 0.75f;  // half a turn step, degrees
constexpr double kUnfinished = 1e6;

Vec2 flat(Vec3 v) { return {v.x, v.z}; }
float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// The rings the run must take: the quota, or every ring when a course has fewer.
size_t ringsToTake(const CraftModel& model) {
  const ModelCourse& c = model.course();
  return std::min<size_t>(static_cast<size_t>(c.quota), c.rings.size());
}

const WaterBox& markBox(const CraftModel& model, size_t mark) {
  const ModelCourse& c = model.course();
  return mark < ringsToTake(model) ? c.rings[mark] : c.gate;
}

// How far off its centre a mark can be crossed: the ring's or gate's half width less the
// hull's and a little.
float reach(const CraftModel& model, size_t mark) {
  return std::max(0.f, markBox(model, mark).half.x - model.course().craftHalf.x - 0.3f);
}

Vec2 crossing(const CraftModel& model, const LinePlan& plan, size_t mark) {
  const WaterBox& box = markBox(model, mark);
  const float r = reach(model, mark);
  return box.centre + Vec2{box.along.y, -box.along.x} * std::clamp(plan[mark].lateral, -r, r);
}

// The way point before `mark`, when it has one.
bool wayPoint(const CraftModel& model, const LinePlan& plan, size_t mark, Vec2& out, Vec2& along) {
  const MarkPlan& m = plan[mark];
  if (!m.via) return false;
  const Vec2 from = mark == 0 ? flat(model.course().start) : crossing(model, plan, mark - 1);
  const Vec2 leg = crossing(model, plan, mark) - from;
  const float length = std::max(leg.length(), 1.f);
  along = leg * (1.f / length);
  out = from + along * (length * m.viaShare) + Vec2{along.y, -along.x} * m.viaRight;
  return true;
}

size_t markIndex(const CraftModel& model, const CraftState& s) {
  return model.nextIsGate(s) ? ringsToTake(model) : static_cast<size_t>(s.rings);
}

// The part of the last step already past the gate's edge, 0..1, found by halving the step.
double pastTheGate(const CraftModel& model, const CraftState& before, const CraftState& after) {
  float lo = 0, hi = 1;
  for (int i = 0; i < 10; ++i) {
    const float mid = (lo + hi) / 2;
    const Vec3 p = before.position + (after.position - before.position) * mid;
    (model.inGate(p, after.rotation) ? hi : lo) = mid;
  }
  return 1.0 - hi;
}

constexpr double kTouch = 1e3;

double scoreOf(const CraftModel& model, const CraftState& before, const CraftState& s) {
  const double touching = kTouch * s.touches;
  if (s.finished) return static_cast<double>(s.steps) - pastTheGate(model, before, s) + touching;
  const float left = (model.markPosition(s) - flat(s.position)).length();
  return kUnfinished - 1e4 * s.rings + left + touching;
}

ModelRun outcome(const CraftModel& model, const CraftState& before, const CraftState& s) {
  ModelRun run;
  run.finished = s.finished && s.touches == 0;
  run.touches = s.touches;
  run.steps = s.steps;
  run.rings = s.rings;
  run.score = scoreOf(model, before, s);
  return run;
}

bool over(const CraftState& s, int64_t maxSteps) { return s.finished || s.steps >= maxSteps; }

int64_t clockSteps(const CraftModel& model) {
  return static_cast<int64_t>(model.course().clock / model.course().step);
}

}  // namespace

DriveInput StepInput::drive() const {
  DriveInput in;
  in.keyW = throttle;
  in.BrakeCheck = brake;
  in.keyD = turn > 0;
  in.keyA = turn < 0;
  return in;
}

StepInput followPlan(const CraftModel& model, const LinePlan& plan, const CraftState& s) {
  const size_t mark = std::min(markIndex(model, s), plan.size() - 1);
  const MarkPlan& m = plan[mark];
  const Vec2 at = flat(s.position);
  const Vec2 cross = crossing(model, plan, mark);
  Vec2 aim = cross, via, viaAlong;
  if (wayPoint(model, plan, mark, via, viaAlong) && dot(at - via, viaAlong) < -2) {
    aim = via;  // until the craft is level with it
  } else if (m.turnIn > 0 && mark + 1 < plan.size() && (cross - at).length() < m.turnIn) {
    aim = wayPoint(model, plan, mark + 1, via, viaAlong) ? via : crossing(model, plan, mark + 1);
  }
  StepInput in;
  const Vec2 d = aim - at;
  const float error = deltaAngle(s.heading(), std::atan2(d.x, d.y) * kRad2Deg);
  in.turn = error > kAimTolerance ? 1 : error < -kAimTolerance ? -1 : 0;
  if ((cross - at).length() < m.brakeFrom) {
    in.brake = s.speed > m.speed + 0.5f;
    in.throttle = !in.brake && s.speed < m.speed;
  }
  return in;
}

ModelRun runPlan(const CraftModel& model, const LinePlan& plan, int64_t maxSteps,
                 InputTrack* track) {
  if (maxSteps <= 0) maxSteps = clockSteps(model);
  CraftState s = model.start(), before = s;
  if (track) track->clear();
  int32_t trouble = -1;
  while (!over(s, maxSteps)) {
    const StepInput in = followPlan(model, plan, s);
    if (track) track->push_back(in);
    before = s;
    model.step(s, in.drive());
    if (trouble < 0 && s.touches > 0) trouble = static_cast<int32_t>(markIndex(model, s));
  }
  ModelRun run = outcome(model, before, s);
  run.trouble = trouble >= 0 ? trouble
                : s.finished ? -1
                             : static_cast<int32_t>(markIndex(model, s));
  return run;
}

namespace {

// The plan raced until `rings` rings are passed (or the gate, or the limit): the steps it
// took, far more when it touched anything or did not get there.
double raceToRing(const CraftModel& model, const LinePlan& plan, int32_t rings, int64_t maxSteps) {
  CraftState s = model.start();
  while (!s.finished && s.rings < rings && s.steps < maxSteps)
    model.step(s, followPlan(model, plan, s).drive());
  const double touching = kTouch * s.touches;
  if (s.rings >= rings || s.finished) return static_cast<double>(s.steps) + touching;
  const float left = (model.markPosition(s) - flat(s.position)).length();
  return kUnfinished - 1e4 * s.rings + left + touching;
}

}  // namespace

ModelRun runTrack(const CraftModel& model, const InputTrack& track, int64_t maxSteps) {
  if (maxSteps <= 0) maxSteps = clockSteps(model);
  CraftState s = model.start(), before = s;
  const StepInput idle;
  while (!over(s, maxSteps)) {
    const size_t i = static_cast<size_t>(s.steps);
    before = s;
    model.step(s, (i < track.size() ? track[i] : track.empty() ? idle : track.back()).drive());
  }
  return outcome(model, before, s);
}

namespace {

// Stage one: the follower's numbers, nudged a few at a time.
class PlanSearch {
 public:
  PlanSearch(const CraftModel& model, std::mt19937_64& rng, int64_t maxSteps)
      : model_(model), rng_(rng), maxSteps_(maxSteps) {}

  // A local search that, when it has found nothing better for a while, starts again from
  // the best line with a few of its numbers thrown (an iterated local search).
  LinePlan run(int tries, const std::function<void(const char*, const ModelRun&)>& progress) {
    const size_t marks = ringsToTake(model_) + 1;
    LinePlan best = markByMark(marks, tries / 4);
    ModelRun bestRun = runPlan(model_, best, maxSteps_);
    if (progress) progress("plan", bestRun);
    LinePlan current = best;
    ModelRun currentRun = bestRun;
    int stale = 0;
    for (int t = 0; t < tries; ++t) {
      if (++stale > kPatience) {
        current = best;
        for (int k = 0; k < 4; ++k) leap(current[rng_() % marks]);
        currentRun = runPlan(model_, current, maxSteps_);
        stale = 0;
      }
      LinePlan candidate = current;
      const int changes = 1 + static_cast<int>(rng_() % 3);
      for (int c = 0; c < changes; ++c) {
        // Mostly where the line first goes wrong: the mark it was racing for, or the one
        // before, whose exit sets up the approach.
        size_t mark = rng_() % marks;
        if (currentRun.trouble >= 0 && rng_() % 4 != 0)
          mark =
              static_cast<size_t>(std::max(0, currentRun.trouble - static_cast<int>(rng_() % 2)));
        nudge(candidate[std::min(mark, marks - 1)]);
      }
      const ModelRun r = runPlan(model_, candidate, limit(currentRun));
      if (r.score > currentRun.score) continue;
      if (r.score < currentRun.score) stale = 0;
      current = std::move(candidate);
      currentRun = r;
      if (currentRun.score < bestRun.score) {
        best = current;
        bestRun = currentRun;
        if (progress) progress("plan", bestRun);
      }
    }
    return best;
  }

 private:
  // A run that has not finished by the best one's last step cannot beat it.
  int64_t limit(const ModelRun& best) const {
    return best.finished ? std::min(maxSteps_, best.steps + 1) : maxSteps_;
  }

  float gauss(float sigma) { return std::normal_distribution<float>(0, sigma)(rng_); }

  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

  static constexpr int kPatience = 1500;

  // A first line built mark by mark: each mark's numbers (and the one's before, whose exit
  // sets up the approach) tuned to pass the ring after it soonest, the later marks plain.
  LinePlan markByMark(size_t marks, int tries) {
    LinePlan plan(marks);
    const int each = std::max(1, tries / static_cast<int>(marks));
    for (size_t k = 0; k < marks; ++k) {
      const int32_t target = static_cast<int32_t>(std::min(k + 2, marks));
      double best = raceToRing(model_, plan, target, maxSteps_);
      for (int t = 0; t < each; ++t) {
        LinePlan candidate = plan;
        const int changes = 1 + static_cast<int>(rng_() % 2);
        for (int c = 0; c < changes; ++c) nudge(candidate[k > 0 && rng_() % 3 == 0 ? k - 1 : k]);
        const double score = raceToRing(model_, candidate, target, maxSteps_);
        if (score > best) continue;
        best = score;
        plan = std::move(candidate);
      }
    }
    return plan;
  }

  // One number of the mark anywhere in its range.
  void leap(MarkPlan& m) {
    switch (rng_() % 5) {
      case 0:
      case 1: m.lateral = uniform(-4, 4); break;
      case 2: m.turnIn = uniform(0, 40); break;
      case 3: m.speed = uniform(3, 25.2f); break;
      default: m.brakeFrom = uniform(0, 80); break;
    }
  }

  void nudge(MarkPlan& m) {
    if (rng_() % 8 == 0) {  // the way point: on or off, or moved
      if (!m.via || rng_() % 3 == 0) {
        m.via = !m.via;
      } else if (rng_() % 2 == 0) {
        m.viaShare = std::clamp(m.viaShare + gauss(0.1f), 0.f, 1.f);
      } else {
        m.viaRight = std::clamp(m.viaRight + gauss(3), -40.f, 40.f);
      }
      return;
    }
    // Now and then a leap anywhere in a number's range, out of a dead end.
    if (rng_() % 10 == 0) {
      leap(m);
      return;
    }
    switch (rng_() % 5) {
      case 0:
      case 1: m.lateral = std::clamp(m.lateral + gauss(1.f), -8.f, 8.f); break;
      case 2: m.turnIn = std::clamp(m.turnIn + gauss(4), 0.f, 40.f); break;
      case 3: m.speed = std::clamp(m.speed + gauss(3), 3.f, 25.2f); break;
      default: m.brakeFrom = std::clamp(m.brakeFrom + gauss(8), 0.f, 80.f); break;
    }
  }

  const CraftModel& model_;
  std::mt19937_64& rng_;
  int64_t maxSteps_;
};

// Stage two: the steps themselves. A change rewrites a short stretch of the best run's steps;
// from its end the follower drives on as the plan says, so the line closes up again after
// the change. The model's state after every step of the best run is kept, so a change is
// raced on from where it starts.
class TrackSearch {
 public:
  TrackSearch(const CraftModel& model, std::mt19937_64& rng, const LinePlan& plan, InputTrack track)
      : model_(model), rng_(rng), plan_(plan), track_(std::move(track)) {
    states_ = {model_.start()};
    replayFrom(0);
  }

  void run(int tries, const std::function<void(const char*, const ModelRun&)>& progress) {
    InputTrack drove;
    for (int t = 0; t < tries && !track_.empty(); ++t) {
      const size_t at = rng_() % track_.size();
      const size_t length =
          1 +
          std::min<size_t>(static_cast<size_t>(std::geometric_distribution<int>(0.15)(rng_)), 60);
      size_t from = at;
      const InputTrack stretch = change(at, length, from);
      const ModelRun r = raceFrom(from, stretch, drove);
      if (!r.finished || r.score > run_.score) continue;
      const bool better = r.score < run_.score;
      track_.resize(from);
      track_.insert(track_.end(), drove.begin(), drove.end());
      replayFrom(from);
      if (better && progress) progress("track", run_);
    }
  }

  const InputTrack& track() const { return track_; }
  const ModelRun& result() const { return run_; }

 private:
  // From step `from`: the stretch's steps, then the follower, no further than the best run's
  // last step; `drove` gets every step driven.
  ModelRun raceFrom(size_t from, const InputTrack& stretch, InputTrack& drove) const {
    CraftState s = states_[from], before = s;
    drove.clear();
    const int64_t limit = run_.steps;
    while (!over(s, limit)) {
      const size_t i = static_cast<size_t>(s.steps) - from;
      const StepInput in = i < stretch.size() ? stretch[i] : followPlan(model_, plan_, s);
      drove.push_back(in);
      before = s;
      model_.step(s, in.drive());
    }
    return outcome(model_, before, s);
  }

  void replayFrom(size_t from) {
    states_.resize(from + 1);
    CraftState s = states_.back(), before = s;
    while (!s.finished && static_cast<size_t>(s.steps) < track_.size()) {
      before = s;
      model_.step(s, track_[static_cast<size_t>(s.steps)].drive());
      states_.push_back(s);
    }
    run_ = outcome(model_, before, s);
    track_.resize(static_cast<size_t>(s.steps));
  }

  // The best run's steps from `at`, `length` of them, changed one way; a stretch moved
  // earlier starts before `at`, which `from` then says.
  InputTrack change(size_t at, size_t length, size_t& from) {
    const size_t end = std::min(track_.size(), at + length);
    InputTrack t(track_.begin() + static_cast<std::ptrdiff_t>(at),
                 track_.begin() + static_cast<std::ptrdiff_t>(end));
    from = at;
    switch (rng_() % 5) {
      case 0:
      case 1: {  // a turn held, let go, or the other way
        const int8_t turn = static_cast<int8_t>(static_cast<int>(rng_() % 3) - 1);
        for (StepInput& in : t) in.turn = turn;
        break;
      }
      case 2: {  // brake
        const bool brake = rng_() % 2 == 0;
        for (StepInput& in : t) {
          in.brake = brake;
          if (brake) in.throttle = false;
        }
        break;
      }
      case 3: {  // throttle
        const bool on = rng_() % 3 != 0;
        for (StepInput& in : t) {
          in.throttle = on;
          if (on) in.brake = false;
        }
        break;
      }
      default: {  // the stretch a few steps later (what came before it held) or earlier
        const size_t shift = std::min<size_t>(1 + rng_() % 4, t.size());
        if (rng_() % 2 == 0) {
          t.insert(t.begin(), shift, at > 0 ? track_[at - 1] : t.front());
        } else if (at >= shift) {
          from = at - shift;
        }
        break;
      }
    }
    return t;
  }

  const CraftModel& model_;
  std::mt19937_64& rng_;
  const LinePlan& plan_;
  InputTrack track_;
  std::vector<CraftState> states_;
  ModelRun run_;
};

}  // namespace

SearchResult searchAuthorLine(const CraftModel& model, const SearchSettings& settings,
                              const std::function<void(const char*, const ModelRun&)>& progress) {
  std::mt19937_64 rng(settings.seed);
  const int64_t maxSteps = settings.maxSteps > 0 ? settings.maxSteps : clockSteps(model);
  SearchResult result;
  result.plan = PlanSearch(model, rng, maxSteps).run(settings.planTries, progress);
  result.run = runPlan(model, result.plan, maxSteps, &result.track);
  if (!result.run.finished) return result;
  TrackSearch refine(model, rng, result.plan, result.track);
  refine.run(settings.trackTries, progress);
  result.track = refine.track();
  result.run = refine.result();
  return result;
}

DriveInput TrackDrive::sample(const JetSkiControls& craft) {
  if (!craft.StartGame) return {};
  if (next_ >= track_.size()) return track_.empty() ? DriveInput{} : track_.back().drive();
  return track_[next_++].drive();
}

}  // namespace rw::courselab
