/*
 * Keeps the game in touch with a world board without ever blocking a frame. Each beginFrame first
 * takes in the network's answers, then looks for a new best in the race, then starts at most one
 * upload and one verdict question. Calls to the chosen board go through request(), which ties
 * every answer to the board it was asked of, so a change of board drops the late ones. A run
 * travels from submitBest through sendNext and onSent to poll and onPolled, and the queue is saved
 * at every step that changes it.
 */
#include "online/WorldBoard.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Probe.h"
#include "platform/core/SaveFiles.h"
#include "race/CourseTable.h"
#include "race/GhostTrack.h"
#include "race/JetSkiControls.h"
#include "race/RaceState.h"
#include "race/RivalGhost.h"
#include "race/RunFile.h"
#include "race/TimeTrial.h"
#include "race/TrialRecords.h"

namespace rw {

namespace {

using nlohmann::json;

// Parsing runs with exceptions off, so a broken body gives a discarded value and not a throw.
// That, and valid JSON that is no object, becomes a null json, on which find() simply returns
// end(); callers can look up keys without checking first.
json parseObject(const std::string& body) {
  json parsed = json::parse(body, nullptr, false);
  return parsed.is_object() ? parsed : json();
}

// Reads 0 for a key that is missing or holds anything but a whole number: 7 gives 7, while 7.0 and
// "7" both give 0. Callers therefore treat 0 as "not given", as with run and player ids.
int64_t integer(const json& o, const char* key) {
  const auto it = o.find(key);
  return it != o.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}

// Gives an empty string for a missing key or a value of another type, so callers test for
// emptiness alone.
std::string text(const json& o, const char* key) {
  const auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// An entry needs a numeric time and a run id of at least 1, as without them it can be neither
// shown nor downloaded. A missing rank, player or name is tolerated and stays 0 or empty.
std::optional<BoardEntry> entryFrom(const json& o) {
  if (!o.is_object()) return std::nullopt;
  BoardEntry e;
  e.rank = static_cast<int>(integer(o, "rank"));
  e.player = integer(o, "player");
  e.name = text(o, "name");
  e.run = integer(o, "run");
  const auto t = o.find("time");
  if (t == o.end() || !t->is_number() || e.run < 1) return std::nullopt;
  e.time = t->get<double>();
  return e;
}

// Entries that cannot be read are left out one by one, so one bad entry does not cost the whole
// list.
std::vector<BoardEntry> entriesFrom(const json& o) {
  std::vector<BoardEntry> out;
  const auto list = o.find("entries");
  if (list == o.end() || !list->is_array()) return out;
  for (const json& e : *list)
    if (auto entry = entryFrom(e)) out.push_back(std::move(*entry));
  return out;
}

// A board's own words for an error, or the status.
std::string boardReason(const HttpAnswer& answer) {
  const std::string reason = text(parseObject(answer.body), "reason");
  if (!reason.empty()) return reason;
  return "the board answered " + std::to_string(answer.status);
}

// Courses count from 0 in the code and from 1 for the player: course 0 is called "course 1".
std::string courseName(int course) { return "course " + std::to_string(course + 1); }

// Rounds up, so the player is never told a shorter wait than the real one. 2.3 gives "3 s"; from
// 120 on it counts in started minutes, so 120 gives "2 min" and 121 gives "3 min".
std::string inSeconds(double s) {
  const int whole = static_cast<int>(std::ceil(s));
  return whole >= 120 ? std::to_string((whole + 59) / 60) + " min" : std::to_string(whole) + " s";
}

}  // namespace

WorldBoard::WorldBoard(Engine& engine, std::unique_ptr<HttpService> network, std::string pageOrigin)
    : engine_(engine), network_(std::move(network)), pageOrigin_(std::move(pageOrigin)) {
  clock_ = [this] { return engine_.time().realtime; };
  account_ = BoardAccount::load(engine_.saves());
  queue_ = SendQueue::load(engine_.saves());
  // A saved address that no longer parses leaves board_ empty but stays in the account. The link
  // is then idle, and the page's own board does not step in for it.
  if (!account_.address.empty()) {
    std::string problem;
    board_ = parseBoardAddress(account_.address, problem, pageOrigin_);
    if (!board_) logWarning("The saved world board address is not used: " + problem);
  }
  sayQueue();
  // Tried only when nothing is saved and the player has not turned the board off; it comes last
  // because it already sends through network_.
  if (account_.address.empty() && !account_.off && !pageOrigin_.empty()) usePageBoard();
}

void WorldBoard::usePageBoard() {
  // The page's own origin has a board when it answers as one: then the player needs to
  // type no address at all.
  std::string problem;
  const std::optional<BoardAddress> page = parseBoardAddress(pageOrigin_, problem, pageOrigin_);
  if (!page) return;
  // Sent straight through network_, because request() needs board_ and there is none yet. The
  // answer thus skips the generation check, and the callback makes its own check of the account
  // instead.
  HttpRequest r;
  r.url = page->url("/healthz");
  r.timeoutSeconds = kRequestSeconds;
  r.maxAnswerBytes = 4096;
  network_->send(std::move(r), [this, origin = page->origin()](const HttpAnswer& a) {
    if (a.status != 200 || text(parseObject(a.body), "status") != "ok") return;
    // Meanwhile the player (or --board) may have chosen.
    if (!account_.address.empty() || account_.off) return;
    // From here it is an ordinary address: setAddress saves it, so the next start finds it in the
    // account and does not ask the page again.
    setAddress(origin);
  });
}

WorldBoard::~WorldBoard() = default;

double WorldBoard::now() const { return clock_(); }

// ---- Settings ---------------------------------------------------------------------------

std::string WorldBoard::setAddress(const std::string& typed) {
  std::optional<BoardAddress> board;
  std::string trimmed = typed;
  // Blanks go wherever they stand, not only at the ends, so a text of nothing but blanks counts as
  // empty.
  trimmed.erase(
      std::remove_if(trimmed.begin(), trimmed.end(), [](char c) { return c == ' ' || c == '\t'; }),
      trimmed.end());
  if (!trimmed.empty()) {
    std::string problem;
    board = parseBoardAddress(trimmed, problem, pageOrigin_);
    // A refused address returns before anything is changed, so the board in use stays as it was.
    if (!board) return problem;
    // The parsed form is what gets saved and compared, so two spellings that parse alike count as
    // the same board.
    trimmed = board->origin() + board->path;
  }
  // The same text is no change only if board_ agrees on whether there is a board. A saved address
  // that failed to parse at the start can so still take effect when it is given again.
  if (trimmed == account_.address && board_.has_value() == board.has_value()) return {};
  account_.address = trimmed;
  // Tells a board turned off on purpose from one never chosen; without it the page's board would
  // be picked again at the next start.
  account_.off = trimmed.empty();
  board_ = std::move(board);
  // Must go up with every change of board_: callbacks made by request() use board_ unchecked and
  // rely on being dropped once it has changed.
  ++generation_;
  // Answers still under way are now dropped, and they are what would have cleared these flags.
  // Left set, sending_ would stop every later upload, and joining_ every later attempt to join.
  sending_ = joining_ = polling_ = keyRefused_ = fetchingRecord_ = false;
  failures_ = 0;
  nextSend_ = 0;
  pollAt_.clear();
  courses_.clear();
  pages_.clear();
  saveAccount();
  sayQueue();
  if (board_) refreshCourses();
  return {};
}

const BoardPlayer* WorldBoard::player() const {
  if (!board_) return nullptr;
  // Players are kept by the board's origin, so going back to a board joined earlier finds the
  // player still joined there. The pointer goes into account_.players and is meant for use at
  // once.
  const auto it = account_.players.find(board_->origin());
  return it == account_.players.end() ? nullptr : &it->second;
}

bool WorldBoard::joined() const { return player() != nullptr; }

std::optional<int64_t> WorldBoard::playerId() const {
  if (const BoardPlayer* p = player()) return p->id;
  return std::nullopt;
}

void WorldBoard::join(const std::string& wanted) {
  if (!board_) {
    say("Set a world board address first.");
    return;
  }
  if (joining_) return;
  joining_ = true;
  const json body = {{"name", wanted}};
  const BoardPlayer* me = player();
  // A player the board still knows is renamed with PUT and the key. After a refused key the same
  // call joins afresh with POST, and the new id and key replace the old ones for this origin.
  const bool rename = me && !keyRefused_;
  say(rename ? "Renaming you on the world board..." : "Joining the world board...");
  const std::string origin = board_->origin();
  auto done = [this, wanted, rename, origin](const HttpAnswer& a) {
    joining_ = false;
    const json reply = parseObject(a.body);
    const bool ok = rename ? a.status == 200 : a.status == 201;
    // A new join counts only with both a player id and a key in the answer, as later uploads need
    // the key. A rename needs nothing from the body, since id and key stay the same.
    if (ok && (rename || (integer(reply, "player") > 0 && !text(reply, "key").empty()))) {
      account_.name = wanted;
      if (!rename) account_.players[origin] = {integer(reply, "player"), text(reply, "key")};
      keyRefused_ = false;
      saveAccount();
      say("On the world board as " + wanted + ".");
      // The wait from earlier failures is dropped, so queued runs go out on the next pump.
      failures_ = 0;
      nextSend_ = 0;
      // The bests raced before joining go to the board too.
      if (!rename)
        for (int n = 0; n < kCourseCount; ++n) submitKeptBest(n);
      refreshCourses();
      return;
    }
    if (a.status == 400 || a.status == 409 || a.status == 413) {
      say("The world board did not take that name: " + boardReason(a));
    } else if (a.status == 401) {
      // Makes the next join() take the POST path, and stops pump() until that succeeds.
      keyRefused_ = true;
      say("The world board no longer knows your key; join again.");
    } else if (!a.answered()) {
      say("The world board could not be reached (" + a.failure + "); try again later.");
    } else {
      say("The world board could not take you now (" + boardReason(a) + "); try again later.");
    }
  };
  if (rename)
    request("PUT", "/api/v1/players/" + std::to_string(me->id), body.dump(), true, done);
  else
    request("POST", "/api/v1/players", body.dump(), false, done);
}

// ---- Requests ---------------------------------------------------------------------------

void WorldBoard::request(std::string method, const std::string& apiPath, std::string body,
                         bool withKey, std::function<void(const HttpAnswer&)> done,
                         std::size_t maxAnswer) {
  // Needs board_ to be set; callers check this or are reached only while it is. The answer comes
  // back later through `done`, or not at all if the board has changed by then.
  HttpRequest r;
  r.method = std::move(method);
  r.url = board_->url(apiPath);
  r.body = std::move(body);
  r.timeoutSeconds = kRequestSeconds;
  r.maxAnswerBytes = maxAnswer;
  r.headers.emplace_back("Accept", "application/json");
  if (!r.body.empty())
    r.headers.emplace_back("Content-Type", r.method == "POST" && apiPath == "/api/v1/runs"
                                               ? "application/octet-stream"
                                               : "application/json");
  // The key goes only to the origin that issued it: player() is looked up by this very
  // board's origin, and the request's address is built from the same board.
  if (withKey)
    if (const BoardPlayer* me = player())
      r.headers.emplace_back("Authorization", "Bearer " + me->key);
  // The number is copied now and compared when the answer arrives. A request made at generation 4
  // and answered at 5 belongs to the former board, and its callback never runs.
  const uint64_t generation = generation_;
  network_->send(std::move(r), [this, generation, done = std::move(done)](const HttpAnswer& a) {
    if (generation == generation_) done(a);
  });
}

void WorldBoard::beginFrame() {
  if (held_) return;
  // Answers come first, so the steps below see their effect: an upload confirmed here clears
  // sending_, and pump() can start the next run in the same frame.
  network_->deliver();
  followRace();
  pump();
  if (engine_.sceneGeneration() != replayScene_) result_.follow(engine_, *this);
}

WorldBoard::Hold::Hold(WorldBoard* board) : board_(board) {
  // Holds nest by count. Only the outermost one notes the scene it began in; a null board makes
  // the hold do nothing.
  if (board_ && board_->held_++ == 0) board_->heldFrom_ = board_->engine_.sceneGeneration();
}

WorldBoard::Hold::~Hold() {
  if (!board_ || --board_->held_ > 0) return;
  // Only when the scene really changed during the hold is the one now loaded marked as the
  // replay's. followRace() and the result display then pass it over, so a replayed record is not
  // taken for the player's own.
  if (board_->engine_.sceneGeneration() != board_->heldFrom_)
    board_->replayScene_ = board_->engine_.sceneGeneration();
}

void WorldBoard::followRace() {
  const uint64_t scene = engine_.sceneGeneration();
  if (scene == replayScene_) return;
  // The component is looked up once per scene and not every frame, and a scene without a time
  // trial is remembered as such too.
  if (scene != raceScene_) {
    raceScene_ = scene;
    trial_ = engine_.findComponent<TimeTrial>();
  }
  const TimeTrial* trial = trial_.get();
  if (!trial || !trial->NewRecord || !trial->craft) return;
  // NewRecord may stay set for many frames, so the course and time last handed over are
  // remembered, and the same best is handed over once.
  const std::pair<int, int32_t> best{trial->craft->course().level(), toHundredths(trial->BestTime)};
  if (best == lastBest_) return;
  lastBest_ = best;
  submitKeptBest(best.first);
}

void WorldBoard::pump() {
  if (!board_ || !joined() || keyRefused_) return;
  const double t = now();
  // The message itself contains "slow", so the search in status_ keeps it from being set again on
  // each frame of the same wait. It only informs: the request goes on until its own time limit.
  if (sending_ && t - sendStarted_ > kSlowSeconds && status_.find("slow") == std::string::npos)
    say("The world board is slow to answer; the run waits here meanwhile.");
  if (!sending_ && t >= nextSend_) sendNext();
  // One question at a time, and the wait in nextSend_ does not hold it up.
  if (!polling_)
    for (const auto& [run, at] : pollAt_)
      if (t >= at) {
        const size_t index = findRun(run);
        if (index < queue_.runs.size()) {
          // poll() erases this run's entry from pollAt_, the very map being walked, so the loop
          // must end right after it.
          poll(index);
          break;
        }
      }
}

// ---- Sending ----------------------------------------------------------------------------

void WorldBoard::submitBest(int course, int32_t time, std::string file) {
  if (!board_) return;
  // A run that cannot be queued still gets a verdict, so the course can show why it was not sent.
  if (file.empty() || file.size() > SendQueue::kMaxRunBytes) {
    verdicts_[course] = {RunOutcome::State::NotQueued, 0, "the run file could not be kept"};
    return;
  }
  // A full queue turns away the new run and keeps the older ones.
  if (queue_.runs.size() >= SendQueue::kMaxRuns) {
    verdicts_[course] = {RunOutcome::State::NotQueued, 0,
                         std::to_string(queue_.runs.size()) + " runs already wait to be sent"};
    say("The world board's queue on this device is full (" + std::to_string(queue_.runs.size()) +
        " runs wait); this run is not sent, the queued ones are kept.");
    return;
  }
  // An empty board and run id 0 mark the run as not yet acknowledged by any board.
  queue_.runs.push_back({course, time, std::move(file), {}, 0});
  saveQueue();
  verdicts_[course] = {RunOutcome::State::Waiting, 0, {}};
  // A new run is worth trying at once, whatever the back-off said.
  nextSend_ = 0;
  sayQueue();
}

void WorldBoard::submitKeptBest(int course) {
  if (!board_) return;
  SaveFiles& files = engine_.saves();
  // The record and the run file are separate files, so both are read and compared: the run must be
  // for this course and have exactly the record's time.
  const TrialRecords records = TrialRecords::load(files);
  const CourseRecord* best = records.find(course);
  if (!best) return;
  const SaveFiles::Read read = files.read(RunFile::fileName(course));
  if (read.kind != SaveFiles::Read::Kind::Contents) return;
  std::string error;
  const std::optional<RunFile> run = RunFile::decode(read.bytes, error);
  // The file of another run than the best (the game stopped between the writes) waits for
  // the next best to replace it.
  if (!run || run->course != course || run->time != best->time) return;
  // Compared by content, so a best already in the queue is not added twice when joining or a new
  // best asks for it again.
  for (const QueuedRun& queued : queue_.runs)
    if (queued.file == read.bytes) return;
  submitBest(course, best->time, read.bytes);
}

// Returns the queue's size when no run has this id; callers must check for it before using the
// index.
size_t WorldBoard::findRun(int64_t run) const {
  for (size_t i = 0; i < queue_.runs.size(); ++i)
    if (queue_.runs[i].run == run) return i;
  return queue_.runs.size();
}

void WorldBoard::sendNext() {
  const std::string origin = board_->origin();
  size_t index = queue_.runs.size();
  for (size_t i = 0; i < queue_.runs.size(); ++i) {
    // A run acknowledged by another board is this board's to have too.
    if (!queue_.runs[i].sent() || queue_.runs[i].board != origin) {
      index = i;
      break;
    }
  }
  if (index == queue_.runs.size()) return;
  sending_ = true;
  sendStarted_ = now();
  say("Sending your run on " + courseName(queue_.runs[index].course) + " to the world board...");
  // Course and time are copied for the callback because an index may point to another run by the
  // time the answer comes.
  const int course = queue_.runs[index].course;
  const int32_t time = queue_.runs[index].time;
  request("POST", "/api/v1/runs", queue_.runs[index].file, true,
          [this, course, time](const HttpAnswer& a) {
            sending_ = false;
            // The queue may have changed meanwhile; the run is found again by what it is.
            for (size_t i = 0; i < queue_.runs.size(); ++i)
              if (queue_.runs[i].course == course && queue_.runs[i].time == time &&
                  (!queue_.runs[i].sent() || queue_.runs[i].board != board_->origin())) {
                onSent(i, a);
                return;
              }
          });
}

void WorldBoard::onSent(size_t index, const HttpAnswer& a) {
  QueuedRun& run = queue_.runs[index];
  const json reply = parseObject(a.body);
  // Success needs a run id as well as the status. A 200 or 202 without one falls through to the
  // back-off below, and the run stays queued to be sent again.
  if ((a.status == 202 || a.status == 200) && integer(reply, "run") > 0) {
    failures_ = 0;
    run.board = board_->origin();
    run.run = integer(reply, "run");
    // Saved as soon as the board has acknowledged the run, so that a restart does not forget it.
    saveQueue();
    verdicts_[run.course] = {RunOutcome::State::Judging, 0, {}};
    // The first question for the verdict comes a second later; onPolled() sets the later ones.
    pollAt_[run.run] = now() + 1;
    polls_[run.run] = 0;
    say("Your run on " + courseName(run.course) +
        " is on the world board, waiting for its replay.");
    return;
  }
  if (a.status == 400 || a.status == 413 || a.status == 422) {
    // The course is copied first because erasing the run leaves the reference `run` invalid.
    const int course = run.course;
    const std::string reason = boardReason(a);
    queue_.runs.erase(queue_.runs.begin() + static_cast<std::ptrdiff_t>(index));
    saveQueue();
    verdicts_[course] = {RunOutcome::State::Invalid, 0, reason};
    say("The world board refused your run on " + courseName(course) + ": " + reason);
    return;
  }
  if (a.status == 401) {
    // The run stays in the queue, and pump() sends nothing more until the player has joined again.
    keyRefused_ = true;
    say("The world board no longer knows your key: join again in the settings. Your runs wait "
        "here.");
    return;
  }
  backOff(a, "your run");
}

void WorldBoard::backOff(const HttpAnswer& a, const std::string& what) {
  ++failures_;
  // The first failure waits 2 s, the second 4, the eighth 256, and from the ninth on the cap of
  // 300 holds. The exponent stops growing at 10, so a long outage cannot make the power run away.
  double delay = std::min(kMaxBackoffSeconds, 2.0 * std::pow(2.0, std::min(failures_ - 1, 10)));
  // Spread out the clients an outage let go all at once.
  delay *= std::uniform_real_distribution<double>(0.75, 1.25)(jitter_);
  // A wait the board asks for can only lengthen the delay: Retry-After 120 after a first failure
  // gives 120 s, not about 2. Requests beyond an hour count as an hour.
  if (a.retryAfter > 0) delay = std::max(delay, std::min<double>(a.retryAfter, 3600));
  delay = std::min(delay, 3600.0);
  nextSend_ = now() + delay;
  std::string why;
  if (!a.answered())
    why = "The world board is out of reach (" + a.failure + ")";
  else if (a.status == 429)
    why = "The world board asks the game to slow down";
  else if (a.status >= 500)
    why = "The world board has a fault (" + boardReason(a) + ")";
  else if (a.status >= 200 && a.status < 300)
    why = "The world board's answer could not be read";
  else
    why = "The world board did not take " + what + " (" + boardReason(a) + ")";
  const size_t n = queue_.runs.size();
  say(why + "; " + (n == 1 ? std::string("1 run waits") : std::to_string(n) + " runs wait") +
      " here, next try in " + inSeconds(delay) + ".");
}

void WorldBoard::poll(size_t index) {
  const int64_t run = queue_.runs[index].run;
  // Taken off the schedule while the question is under way; onPolled() puts it back if there is no
  // verdict yet.
  pollAt_.erase(run);
  polling_ = true;
  request("GET", "/api/v1/runs/" + std::to_string(run), {}, false,
          [this, run](const HttpAnswer& a) {
            polling_ = false;
            onPolled(run, a);
          });
}

void WorldBoard::onPolled(int64_t runId, const HttpAnswer& a) {
  const size_t index = findRun(runId);
  // The run may have left the queue while the question was out; there is then nothing to update.
  if (index >= queue_.runs.size()) return;
  QueuedRun& run = queue_.runs[index];
  const json reply = parseObject(a.body);
  const std::string state = text(reply, "status");
  const int course = run.course;
  if (a.status == 200 && (state == "valid" || state == "invalid")) {
    RunOutcome v;
    if (state == "valid") {
      v.state = RunOutcome::State::Valid;
      v.rank = static_cast<int>(integer(reply, "rank"));
      say("Your run on " + courseName(course) + " counts: world rank " + std::to_string(v.rank) +
          ".");
    } else {
      v.state = RunOutcome::State::Invalid;
      v.reason = text(reply, "reason");
      say("The world board's replay did not confirm your run on " + courseName(course) + ": " +
          v.reason);
    }
    // Recorded by course before the run is erased. The course was copied above, as `run` is
    // invalid after the erase.
    verdicts_[course] = v;
    queue_.runs.erase(queue_.runs.begin() + static_cast<std::ptrdiff_t>(index));
    polls_.erase(runId);
    saveQueue();
    // The verdict may have changed the record, the totals and the player's own entry, so they are
    // asked for again.
    refreshCourses();
    return;
  }
  if (a.status == 404) {
    // The board has lost it (a store started afresh): it goes again.
    run.run = 0;
    run.board.clear();
    saveQueue();
    verdicts_[course] = {RunOutcome::State::Waiting, 0, {}};
    nextSend_ = 0;
    return;
  }
  // Still queued there, or no answer: ask again, less often the longer it takes.
  const int n = ++polls_[runId];
  // The waits run 1, 2, 4 and 8 s for the first four answers without a verdict, then 16 s from the
  // fifth on. Retry-After can lengthen them, up to ten minutes.
  double wait = std::min(30.0, std::pow(2.0, std::min(n, 5)) / 2);
  if (a.retryAfter > 0) wait = std::max(wait, std::min<double>(a.retryAfter, 600));
  pollAt_[runId] = now() + wait;
  // A failed question also holds back uploads, since backOff() moves nextSend_. A 200 that just
  // says "not yet" is no failure and leaves sending alone.
  if (!a.answered() || a.status != 200) backOff(a, "the question");
}

// ---- Seeing -----------------------------------------------------------------------------

void WorldBoard::refreshCourses() {
  if (!board_) return;
  request("GET", "/api/v1/courses", {}, false, [this](const HttpAnswer& a) {
    const json reply = parseObject(a.body);
    const auto list = reply.find("courses");
    if (a.status != 200 || list == reply.end() || !list->is_array()) return;
    for (const json& c : *list) {
      if (!c.is_object()) continue;
      const int n = static_cast<int>(integer(c, "course"));
      // The entry is created if need be and updated in place, so `mine`, filled by the other
      // request, survives whichever answer comes first.
      WorldCourse& course = courses_[n];
      course.total = static_cast<int>(integer(c, "total"));
      course.record = entryFrom(c.value("record", json()));
      if (course.record) course.record->rank = 1;
    }
  });
  const std::optional<int64_t> me = playerId();
  if (!me) return;
  request("GET", "/api/v1/players/" + std::to_string(*me), {}, false, [this](const HttpAnswer& a) {
    const json reply = parseObject(a.body);
    const auto bests = reply.find("bests");
    if (a.status != 200 || bests == reply.end() || !bests->is_array()) return;
    // Old entries are cleared first, so a best the board no longer lists disappears. This happens
    // only after a readable answer; a failed one leaves what was known.
    for (auto& [n, course] : courses_) course.mine.reset();
    for (const json& b : *bests) {
      std::optional<BoardEntry> e = entryFrom(b);
      if (!e) continue;
      // The entries in `bests` are read for run, time and rank, while the player's id and name
      // come from the top of the answer.
      e->player = integer(reply, "player");
      e->name = text(reply, "name");
      courses_[static_cast<int>(integer(b, "course"))].mine = std::move(e);
    }
  });
}

const WorldCourse* WorldBoard::course(int n) const {
  // The pointer goes into courses_, which setAddress() empties, so it must not be kept across a
  // change of board.
  const auto it = courses_.find(n);
  return it == courses_.end() ? nullptr : &it->second;
}

// Two separate requests fill one page: the first ten places, and five around the player if they
// have joined. Either may arrive first.
void WorldBoard::requestBoard(int n) {
  if (!board_) return;
  const std::string at = "/api/v1/courses/" + std::to_string(n) + "/board?limit=";
  request("GET", at + "10", {}, false, [this, n](const HttpAnswer& a) {
    BoardPage& page = pages_[n];
    const json reply = parseObject(a.body);
    if (a.status != 200 || !reply.is_object()) {
      // Only the problem is set; places loaded earlier stay on the page.
      page.problem = a.answered() ? boardReason(a) : a.failure;
      return;
    }
    page.loaded = true;
    page.problem.clear();
    page.total = static_cast<int>(integer(reply, "total"));
    page.top = entriesFrom(reply);
  });
  if (const std::optional<int64_t> me = playerId())
    request("GET", at + "5&around=" + std::to_string(*me), {}, false,
            [this, n](const HttpAnswer& a) {
              if (a.status == 200) pages_[n].around = entriesFrom(parseObject(a.body));
            });
}

const BoardPage* WorldBoard::boardPage(int n) const {
  const auto it = pages_.find(n);
  return it == pages_.end() ? nullptr : &it->second;
}

void WorldBoard::fetchRun(int64_t run, FileDone done) {
  if (!board_) {
    done({}, "no world board is set");
    return;
  }
  // An empty `problem` is how `done` knows it worked, so an empty file is reported as a problem
  // even with status 200. The answer limit is raised to the largest run the queue accepts, as the
  // default is meant for JSON.
  request(
      "GET", "/api/v1/runs/" + std::to_string(run) + "/file", {}, false,
      [done](const HttpAnswer& a) {
        if (a.status == 200 && !a.body.empty())
          done(a.body, {});
        else
          done({}, a.answered() ? boardReason(a) : a.failure);
      },
      SendQueue::kMaxRunBytes);
}

// ---- Racing the world -------------------------------------------------------------------

void WorldBoard::raceRecord(int n, bool withBest) {
  recordCourse_ = n;
  if (!board_) {
    recordStatus_ = "Set a world board address first.";
    return;
  }
  if (fetchingRecord_) return;
  // The record as the courses' list or the course's own board last said it.
  std::optional<BoardEntry> record;
  // The courses' list is asked first; the top of the course's own board serves only when the list
  // has no record.
  if (const WorldCourse* c = course(n)) record = c->record;
  if (const BoardPage* page = boardPage(n); !record && page && !page->top.empty())
    record = page->top.front();
  if (!record) {
    recordStatus_ = "There is no world record on " + courseName(n) + " to race yet.";
    return;
  }
  fetchingRecord_ = true;
  recordStatus_ = "Downloading the world record...";
  // The board gives seconds and the replay hundredths: 61.23 becomes 6123. Rounding matters, as
  // 61.23 * 100 may come out just below 6123 and a plain cast would cut it to 6122.
  const auto claimed = static_cast<int32_t>(std::lround(record->time * 100));
  fetchRun(record->run,
           [this, n, withBest, claimed](const std::string& file, const std::string& problem) {
             fetchingRecord_ = false;
             if (!problem.empty()) {
               recordStatus_ = "The world record could not be downloaded: " + problem;
               return;
             }
             checkRecord(n, withBest, claimed, file);
           });
}

void WorldBoard::checkRecord(int n, bool withBest, int32_t claimed, std::string file) {
  if (!runCheck_) {
    recordStatus_ = "This game cannot replay runs, so the world record is not shown.";
    return;
  }
  // Noted before the replay, so that the end of this method can tell whether the replay loaded a
  // scene of its own.
  const uint64_t before = engine_.sceneGeneration();
  CheckedRun checked;
  {
    // The inner block ends the hold as soon as the replay is done. Its destructor marks the scene
    // left behind before the player's race is loaded, so that the new race is followed as usual.
    Hold hold(this);
    checked = runCheck_(file);
  }
  std::string why = checked.reason;
  std::optional<GhostTrack> track;
  if (checked.valid) {
    std::string error;
    track = GhostTrack::decode(checked.ghost, error);
    // The reasons are tried in order and the first one is given. The time may differ by one
    // hundredth, for rounding: a claim of 6123 accepts 6122 to 6124.
    if (checked.course != n)
      why = "it is a run of " + courseName(checked.course);
    else if (std::abs(checked.time - claimed) > 1)
      why = "its time is not the board's";
    else if (!track || track->samples.empty())
      why = "its replay left no ghost" + (error.empty() ? std::string() : ": " + error);
  }
  // A reason found above outweighs the check's own "valid". Only when this holds is `track` sure
  // to have a value, which the move below relies on.
  const bool holds = checked.valid && why.empty();
  if (holds) {
    rivalGhost(engine_).race({n, std::move(*track), withBest});
    recordStatus_ = "Racing the world record on " + courseName(n) + ".";
  } else {
    recordStatus_ = "The world record on " + courseName(n) +
                    " did not hold up when this game replayed it (" + why + "); it is not shown.";
    logWarning("World board: " + recordStatus_);
  }
  // The replay left its own race loaded: the player's race on that course takes its place.
  if (holds || engine_.sceneGeneration() != before) {
    // Also reached for a record that failed, if its replay changed the scene; the player then
    // still gets a race on course n and not the replay's remains.
    MenuManagerState::CurrentLevel = n;
    MenuManagerState::CurrentRings = courseRingQuota(n);
    engine_.loadScene(scenes::Race);
  }
}

RunOutcome WorldBoard::verdict(int course) const {
  // A course nothing was sent from gives a default outcome, with state None.
  const auto it = verdicts_.find(course);
  return it == verdicts_.end() ? RunOutcome{} : it->second;
}

// ---- Saving and saying ------------------------------------------------------------------

void WorldBoard::saveQueue() {
  if (const std::string failure = queue_.save(engine_.saves()); !failure.empty())
    logWarning("Could not save the world board's queue to " +
               engine_.saves().describe(SendQueue::kFileName) + ": " + failure +
               "; it is kept for this session.");
}

void WorldBoard::saveAccount() {
  if (const std::string failure = account_.save(engine_.saves()); !failure.empty())
    logWarning("Could not save the world board account to " +
               engine_.saves().describe(BoardAccount::kFileName) + ": " + failure +
               "; it is kept for this session.");
}

void WorldBoard::say(std::string text) {
  // Repeating the same line does nothing, so the log gets one entry per change even when a caller
  // says it every frame.
  if (text == status_) return;
  status_ = std::move(text);
  if (!status_.empty()) logInfo("World board: " + status_);
}

void WorldBoard::sayQueue() {
  if (!board_) {
    status_.clear();
    return;
  }
  const size_t n = queue_.runs.size();
  // Runs may be queued before joining, as submitBest() asks only for a board; the text then tells
  // the player what they are waiting for.
  if (!joined())
    say(n ? std::to_string(n) + " runs wait here; join the world board to send them."
          : "Choose a name and join the world board.");
  else
    say(n ? (n == 1 ? std::string("1 run waits") : std::to_string(n) + " runs wait") +
                " to be sent to the world board."
          : "On the world board.");
}

// ---- Installing -------------------------------------------------------------------------

WorldBoard& installWorldBoard(Engine& engine, std::unique_ptr<HttpService> network,
                              const std::optional<std::string>& address, std::string pageOrigin) {
  // A second call returns the board already there and ignores its other arguments, the address
  // included.
  if (auto* existing = engine.subsystem<WorldBoard>()) return *existing;
  registerProbe("board", [](Engine& e) {
    const WorldBoard* b = e.subsystem<WorldBoard>();
    if (!b) return json(nullptr);
    json runs = json::array();
    for (const QueuedRun& r : b->queue().runs)
      runs.push_back({{"course", r.course}, {"time", r.time}, {"run", r.run}});
    // Never the key.
    return json{{"address", b->address()}, {"enabled", b->enabled()}, {"joined", b->joined()},
                {"name", b->name()},       {"status", b->status()},   {"queue", runs}};
  });
  WorldBoard& board = engine.addSubsystem(
      std::make_unique<WorldBoard>(engine, std::move(network), std::move(pageOrigin)));
  // Installed now, not while a frame walks the engine's services.
  rivalGhost(engine);
  // Applied after the constructor has read the account, so it replaces the saved address and is
  // itself saved. If it is refused, the saved one stays in use and only a warning is logged.
  if (address)
    if (const std::string problem = board.setAddress(*address); !problem.empty())
      logWarning("--board " + *address + " is not used: " + problem);
  return board;
}

}  // namespace rw
