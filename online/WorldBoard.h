// WorldBoard: the game's link to a world board (a `ringwake-board` server): the player's
// account there, the queue of runs on their way to it, and what the board last said of
// each course. One per engine, a service that outlives scenes; the front end's and the
// race's components read it and ask it for things, and never wait for it.
//
// Offline first: with no board address set nothing is sent and nothing here shows; with a
// board out of reach the game plays on exactly as without one, each new best kept in a
// durable queue (SendQueue) and sent once the board answers again.
//
// Joining: POST /api/v1/players with the chosen name gives the player's id and key, kept
// per board in the account file (readable by the player's account alone). The key is sent
// only to the board that issued it, in an Authorization header (never in an address), and
// the network never follows a redirect, so it cannot be led elsewhere.
//
// Racing the world: a course's record run is downloaded, replayed by this game's own run
// verifier (a check the game installs, setRunCheck) and, only when it holds, raced as the
// ghost of a rival (RivalGhost); a file that does not verify is never shown.
//
// Sending: one run at a time, the oldest first. A board that acknowledges a run (202, or
// 200 for a run it already has) has it for good; the run is then polled until its replay's
// verdict. A run the board refuses (400, 413, 422) is reported once and leaves the queue.
// Anything else (no answer, a slow one, 5xx, 429, an answer that is no JSON) is tried again
// after a back-off that doubles up to five minutes (or what Retry-After asks); resending is
// safe, as the board knows a run it already has by its bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "online/BoardAddress.h"
#include "online/BoardFiles.h"
#include "online/WorldResult.h"
#include "platform/core/Ref.h"
#include "platform/core/Subsystem.h"
#include "platform/net/HttpService.h"

namespace rw {

class Engine;
class TimeTrial;

struct BoardEntry {
  int rank = 0;
  int64_t player = 0;
  std::string name;
  double time = 0;  // seconds
  int64_t run = 0;
};

// What the board said of a course.
struct WorldCourse {
  int total = 0;  // players on its board
  std::optional<BoardEntry> record;
  std::optional<BoardEntry> mine;  // the player's own entry
};

// The top of a course's board and the places around the player.
struct BoardPage {
  bool loaded = false;
  std::string problem;  // why it could not be read
  int total = 0;
  std::vector<BoardEntry> top;
  std::vector<BoardEntry> around;
};

// What this game's own replay of a downloaded run said.
struct CheckedRun {
  bool valid = false;
  int course = -1;
  int32_t time = 0;    // hundredths, as replayed
  std::string ghost;   // the replay's ghost track (a GhostTrack file) when valid
  std::string reason;  // why not, when not valid
};
// Replays a run file on the game's engine. It loads a race to do so: it is called between
// the subsystems' beginFrame and the scene's frame, never from a component.
using RunCheck = std::function<CheckedRun(std::string_view file)>;

// What became of this session's latest run sent from a course.
struct RunOutcome {
  enum class State { None, Waiting, Judging, Valid, Invalid, NotQueued };
  State state = State::None;
  int rank = 0;
  std::string reason;  // Invalid: the board's; NotQueued: why
};

class WorldBoard : public Subsystem {
 public:
  static constexpr double kMaxBackoffSeconds = 300;
  static constexpr double kRequestSeconds = 15;
  // Past this a request under way is reported as slow.
  static constexpr double kSlowSeconds = 3;

  // `pageOrigin`: the page's own origin in the web build (its board may be plain http); with
  // no address saved, and the board not turned off by the player, that origin's board is
  // used when it answers as one.
  WorldBoard(Engine& engine, std::unique_ptr<HttpService> network, std::string pageOrigin = "");
  ~WorldBoard() override;

  void beginFrame() override;

  // ---- Settings ----
  const std::string& address() const { return account_.address; }
  // Sets the board (saved); an empty text turns the board off. The reason when refused.
  std::string setAddress(const std::string& text);
  bool enabled() const { return board_.has_value(); }
  const std::string& name() const { return account_.name; }
  // Joins the board under `name`, or renames the player there when they have joined.
  void join(const std::string& name);
  bool joined() const;
  std::optional<int64_t> playerId() const;
  bool joining() const { return joining_; }

  // One line for the player: what the link is doing, or what went wrong. Empty when no
  // board is set.
  const std::string& status() const { return status_; }

  // ---- Sending ----
  // Queues a new best's run file (claimed time in hundredths). Without a board nothing is
  // queued.
  void submitBest(int course, int32_t time, std::string file);
  // Queues the course's best as kept beside the records, when its run file is there.
  void submitKeptBest(int course);
  const SendQueue& queue() const { return queue_; }
  RunOutcome verdict(int course) const;

  // ---- Seeing ----
  // Asks the board for every course's record and total, and the player's entries.
  void refreshCourses();
  const WorldCourse* course(int course) const;
  void requestBoard(int course);
  const BoardPage* boardPage(int course) const;
  // Downloads the run file of a board's run; `done` gets its bytes, or a problem.
  using FileDone = std::function<void(const std::string& file, const std::string& problem)>;
  void fetchRun(int64_t run, FileDone done);

  // ---- Racing the world ----
  void setRunCheck(RunCheck check) { runCheck_ = std::move(check); }
  // Downloads the course's world record, verifies it here and, when it holds, starts the
  // race on that course with the record as a rival ghost (with the player's own best's ghost
  // too when `withBest`).
  void raceRecord(int course, bool withBest);
  // What became of the latest raceRecord, for the board panel; empty before any.
  const std::string& recordStatus() const { return recordStatus_; }
  bool fetchingRecord() const { return fetchingRecord_; }
  int recordCourse() const { return recordCourse_; }

  // While a hold lasts (a run replayed on the game's engine) the link does nothing: no
  // answer is taken, no run sent, no file written, and the race the replay leaves loaded is
  // not the player's (replayScene()).
  class Hold {
   public:
    explicit Hold(WorldBoard* board);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    WorldBoard* board_;
  };
  // The scene a replay left loaded, whose race is no player's; 0 for none.
  uint64_t replayScene() const { return replayScene_; }

  HttpService& network() { return *network_; }
  // The clock the back-off runs on (the engine's real time unless a test sets one).
  void setClock(std::function<double()> clock) { clock_ = std::move(clock); }

 private:
  void usePageBoard();
  void request(std::string method, const std::string& apiPath, std::string body, bool withKey,
               std::function<void(const HttpAnswer&)> done, std::size_t maxAnswer = 64 * 1024);
  const BoardPlayer* player() const;
  void pump();
  void sendNext();
  void onSent(size_t index, const HttpAnswer& answer);
  void poll(size_t index);
  void onPolled(int64_t run, const HttpAnswer& answer);
  void backOff(const HttpAnswer& answer, const std::string& what);
  void checkRecord(int course, bool withBest, int32_t claimed, std::string file);
  void followRace();
  void saveQueue();
  void saveAccount();
  void say(std::string text);
  void sayQueue();
  size_t findRun(int64_t run) const;
  double now() const;

  Engine& engine_;
  std::unique_ptr<HttpService> network_;
  std::string pageOrigin_;
  std::function<double()> clock_;
  BoardAccount account_;
  SendQueue queue_;
  std::optional<BoardAddress> board_;
  std::string status_;
  // The board refused the key: nothing is sent until the player joins again.
  bool keyRefused_ = false;
  bool joining_ = false;
  bool sending_ = false;
  double sendStarted_ = 0;
  double nextSend_ = 0;
  int failures_ = 0;
  std::map<int64_t, double> pollAt_;  // run → when to ask for its verdict
  std::map<int64_t, int> polls_;
  bool polling_ = false;
  std::map<int, RunOutcome> verdicts_;
  std::map<int, WorldCourse> courses_;
  std::map<int, BoardPage> pages_;
  // Bumped when the board changes: answers from the one before are dropped.
  uint64_t generation_ = 0;
  std::minstd_rand jitter_{1};
  WorldResult result_;
  RunCheck runCheck_;
  std::string recordStatus_;
  bool fetchingRecord_ = false;
  int recordCourse_ = -1;
  int held_ = 0;
  uint64_t heldFrom_ = 0;
  uint64_t replayScene_ = 0;
  // The race followed for new bests: its scene, and the best last handed to the queue.
  uint64_t raceScene_ = 0;
  Ref<TimeTrial> trial_;
  std::pair<int, int32_t> lastBest_{-1, 0};
};

// Installs the world board on the engine (once): `network` is the platform's, or the
// recording headless twin; `address` (from --board) replaces the saved one when given.
WorldBoard& installWorldBoard(Engine& engine, std::unique_ptr<HttpService> network,
                              const std::optional<std::string>& address, std::string pageOrigin);

}  // namespace rw
