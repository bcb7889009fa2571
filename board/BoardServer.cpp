/*
 * Answers the board's HTTP API by turning requests into calls on the store and the results into
 * JSON. A request first passes the pre-routing handler, which applies the address rate and the
 * body framing rules, and then reaches its route. Routes answer refusals themselves through
 * fail(); what they throw goes to the exception handler, and errors httplib raises without a body
 * are given one by the error handler. An accepted run is only queued here: the workers, sharing
 * the same store, replay it later. The object has to be built, bound and then served, in that
 * order.
 */
#include "board/BoardServer.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "board/Keys.h"
#include "board/PlayerNames.h"

namespace rw::board {
namespace {

using httplib::Request;
using httplib::Response;
using nlohmann::json;
using Handled = httplib::Server::HandlerResponse;

// A body of JSON (a name) is never near this; a run file has its own, larger limit.
constexpr size_t kMaxJsonBody = 4096;
constexpr int kDefaultBoardLimit = 10;
constexpr int kMaxBoardLimit = 100;
// Sent with the 503 for a store that is down, both when a route meets it and when the health check
// does.
constexpr int kStoreRetrySeconds = 5;

// Wall-clock time, because these stamps are handed to the store: a steady clock's readings would
// mean nothing to another process or after a restart.
int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

double seconds(int64_t ms) { return static_cast<double>(ms) / 1000.0; }

void reply(Response& res, int status, const json& body) {
  res.status = status;
  // A string that is not valid UTF-8 would make dump() throw; with `replace` the bad bytes become
  // U+FFFD and the answer still goes out.
  res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

// The wait is given twice, in the body and as Retry-After, so the two cannot differ. With 0 both
// are left out.
void fail(Response& res, int status, std::string_view code, const std::string& reason,
          int retrySeconds = 0) {
  json body = {{"error", code}, {"reason", reason}};
  if (retrySeconds > 0) {
    body["retry"] = retrySeconds;
    res.set_header("Retry-After", std::to_string(retrySeconds));
  }
  reply(res, status, body);
}

// A positive whole number of at most 18 digits, as ids and courses are written in paths.
std::optional<int64_t> wholeNumber(const std::string& text) {
  // Eighteen digits stay below the int64_t maximum of about 9.2e18, so the parse cannot overflow.
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "12a" parses as 12 and is refused
  // only because `end` falls short. "0" and "-5" fail the last test, while "007" is 7.
  if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

// A course as paths name it: 0 to `courses` - 1, as the game numbers its levels.
std::optional<int> courseNumber(const std::string& text, int courses) {
  // With 10 courses "9" and "0009" give 9, and "10" and "00009" give nothing. from_chars would
  // also take a minus sign, which no test here refuses: the route's \d+ is what keeps it out.
  if (text.empty() || text.size() > 4) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value >= courses) {
    return std::nullopt;
  }
  return value;
}

// The key of an "Authorization: Bearer KEY" header.
std::optional<std::string> bearerKey(const Request& req) {
  if (!req.has_header("Authorization")) return std::nullopt;
  const std::string value = req.get_header_value("Authorization");
  constexpr std::string_view kScheme = "bearer ";
  // A value no longer than the scheme has no key in it; this also keeps the loop below inside the
  // string.
  if (value.size() <= kScheme.size()) return std::nullopt;
  for (size_t i = 0; i < kScheme.size(); ++i) {
    // The scheme's case does not matter, so kScheme has to stay in lower case. Without the cast a
    // byte above 127 could reach tolower as a negative number, which is undefined.
    if (std::tolower(static_cast<unsigned char>(value[i])) != kScheme[i]) return std::nullopt;
  }
  // What is left may be empty, or any text at all, so callers put it through looksLikeKey before
  // hashing it.
  std::string key = value.substr(kScheme.size());
  while (!key.empty() && key.back() == ' ') key.pop_back();
  return key;
}

// A missing, misshapen or unknown key and a key of some other player all get this one answer,
// which does not tell them apart. HTTP asks for WWW-Authenticate with a 401.
void unauthorized(Response& res) {
  res.set_header("WWW-Authenticate", "Bearer");
  fail(res, 401, "bad_key", "The player's key is missing or wrong.");
}

// The "name" of a JSON body, or why there is none (with the status to answer).
std::variant<std::string, std::pair<int, std::string>> nameFromBody(const Request& req) {
  // Measured before parsing, since the framing check let through anything up to the far larger
  // limit for run files.
  if (req.body.size() > kMaxJsonBody) {
    return std::pair{413, "The body is larger than the board takes here (" +
                              std::to_string(kMaxJsonBody) + " bytes)."};
  }
  // The `false` makes bad JSON come back as a discarded value. An exception would end in the
  // exception handler as a 500, though the mistake is the client's.
  const json body = json::parse(req.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    return std::pair{400, std::string("The body is not a JSON object.")};
  }
  const auto name = body.find("name");
  if (name == body.end() || !name->is_string()) {
    return std::pair{400, std::string("The body has no \"name\" text.")};
  }
  return name->get<std::string>();
}

json runJson(const Run& run) {
  // Splits are kept as JSON text. Text that does not parse, or is no array, is shown as an empty
  // list, so clients can rely on the type.
  json splits = json::parse(run.splits, nullptr, false);
  if (!splits.is_array()) splits = json::array();
  // Every field is present in every answer, as null where there is no value. A time of 0 counts as
  // no time, and 61234 ms is shown as 61.234. The reason appears only for an invalid run.
  return {{"run", run.id},
          {"player", run.player},
          {"course", run.course},
          {"status", statusName(run.status)},
          {"claimed", seconds(run.claimedMs)},
          {"time", run.timeMs && *run.timeMs > 0 ? json(seconds(*run.timeMs)) : json(nullptr)},
          {"rings", run.rings ? json(*run.rings) : json(nullptr)},
          {"splits", splits},
          {"rank", run.rank ? json(*run.rank) : json(nullptr)},
          {"best", run.best},
          {"reason", run.status == RunStatus::Invalid ? json(run.reason) : json(nullptr)}};
}

// Words for the errors httplib answers itself (a request it cannot read, a body too large).
std::pair<const char*, std::string> standardError(int status, size_t maxBody) {
  switch (status) {
    case 400: return {"malformed", "The request could not be read."};
    case 404: return {"not_found", "There is nothing here."};
    case 405: return {"method_not_allowed", "This address does not take that method."};
    case 413:
      return {"too_large",
              "The body is larger than the board takes (" + std::to_string(maxBody) + " bytes)."};
    case 414: return {"uri_too_long", "The address is too long."};
    case 416: return {"bad_range", "The range asked for is not in the file."};
    case 500: return {"internal", "The board failed to answer; the fault is logged."};
    default: return {"error", "The request failed."};
  }
}

// A request's body is taken only with one Content-Length no larger than the board's
// limit, and refused before it is read otherwise: a body in chunks or without a length
// would be read to its end whatever its size. The refused request's connection is closed,
// its body unread.
Handled checkFraming(const Request& req, Response& res, size_t maxBody) {
  // Both steps are needed: the header tells the client, and closeAfterAnswer() has the server do
  // it. On a connection kept open, the unread body would be taken for the next request.
  const auto refuse = [&](int status, const char* code, const std::string& reason) {
    fail(res, status, code, reason);
    res.set_header("Connection", "close");
    BoardHttp::closeAfterAnswer();
    return Handled::Handled;
  };
  // Tested before the length, so a request carrying both headers is refused too, whatever length
  // it states.
  if (req.has_header("Transfer-Encoding")) {
    return refuse(411, "length_required", "A body is sent with a Content-Length, not in chunks.");
  }
  const size_t lengths = req.get_header_value_count("Content-Length");
  // With two lengths it is unclear where the body ends and the next request begins.
  if (lengths > 1) return refuse(400, "malformed", "The request has more than one Content-Length.");
  if (lengths == 0) {
    // These methods need a length even for an empty body, sent as 0. A GET without one passes.
    const bool takesBody = req.method == "POST" || req.method == "PUT" || req.method == "PATCH" ||
                           req.method == "DELETE" || req.method == "PRI";
    if (takesBody) return refuse(411, "length_required", "The request needs a Content-Length.");
    return Handled::Unhandled;
  }
  const std::string length = req.get_header_value("Content-Length");
  uint64_t size = 0;
  const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), size);
  // This test has to come before the one on `error`. For a number too big for uint64_t, from_chars
  // still moves `end` past all the digits, so it gets by here and is answered 413 below. "12x" and
  // "-1" leave `end` short and are answered 400.
  if (length.empty() || end != length.data() + length.size()) {
    return refuse(400, "malformed", "The Content-Length is not a number.");
  }
  if (error != std::errc() || size > maxBody) {
    return refuse(
        413, "too_large",
        "The body is larger than the board takes (" + std::to_string(maxBody) + " bytes).");
  }
  return Handled::Unhandled;
}

}  // namespace

// Members are set up in the order the class declares them, so config_ is ready when the store
// opens from it; the parameter has been moved from and must not be read. Destruction runs in
// reverse: http_ goes first, then the workers, then the store they were given.
BoardServer::BoardServer(BoardConfig config)
    : config_(std::move(config)),
      store_(Store::open(config_.store, config_.storeConnections)),
      addressRate_(config_.limits.requestsPerSecond),
      http_(config_.limits.connections) {
  if (config_.web) web_.emplace(*config_.web);
  workers_ = std::make_unique<VerifyWorkers>(*store_, config_.workers);
  http_.set_payload_max_length(config_.limits.maxBody);
  // What the answers' Keep-Alive header tells clients; BoardHttp enforces it.
  http_.set_keep_alive_max_count(
      static_cast<size_t>(config_.limits.connections.requestsPerConnection));
  // A timeout under a second is cut to 0 by the cast, so 1 is the least that is announced.
  http_.set_keep_alive_timeout(std::max<time_t>(
      1, std::chrono::duration_cast<std::chrono::seconds>(config_.limits.connections.idleTimeout)
             .count()));
  routes();
}

// Stops serving and the workers while all members still exist.
BoardServer::~BoardServer() { stop(); }

// The workers start only once the address is bound, so a false return leaves none running. For
// port 0 the system's choice is kept in port_, which stays 0 until then.
bool BoardServer::bind() {
  if (config_.port == 0) {
    port_ = http_.bind_to_any_port(config_.host);
    if (port_ <= 0) return false;
  } else {
    if (!http_.bind_to_port(config_.host, config_.port)) return false;
    port_ = config_.port;
  }
  http_.widenBacklog();
  workers_->start();
  return true;
}

// Blocks the calling thread until stop(), and needs a bind() that returned true.
void BoardServer::serve() { http_.listen_after_bind(); }

// Requests are shut off before the workers that serve their runs. The destructor calls this again
// after an owner's own stop(), so both halves have to bear a second call.
void BoardServer::stop() {
  http_.stop();
  workers_->stop();
}

// httplib tries patterns in the order they were added, so a new route goes above the catch-all at
// the end. The handlers hold `this`, so the server must stay where it was built.
void BoardServer::routes() {
  http_.set_pre_routing_handler([this](const Request& req, Response& res) {
    // Set before anything can refuse the request, so refusals carry it as well.
    res.set_header("X-Content-Type-Options", "nosniff");
    // Counted before the framing check, so malformed requests use up an address's allowance too.
    if (!addressRate_.allow(req.remote_addr)) {
      fail(res, 429, "too_many_requests", "Too many requests from this address; slow down.", 1);
      return Handled::Handled;
    }
    return checkFraming(req, res, config_.limits.maxBody);
  });

  http_.set_error_handler(
      httplib::Server::HandlerWithResponse([this](const Request&, Response& res) {
        // httplib calls this for every error status, including those a route has set through
        // fail(). Those already have their body and are left as they are.
        if (!res.body.empty()) return Handled::Unhandled;
        // A request httplib itself could not read leaves the connection at no known place.
        if (res.status == 400 || res.status == 413 || res.status == 414)
          BoardHttp::closeAfterAnswer();
        const auto [code, reason] = standardError(res.status, config_.limits.maxBody);
        const int status = res.status;
        fail(res, status, code, reason);
        return Handled::Handled;
      }));

  http_.set_exception_handler([](const Request& req, Response& res, std::exception_ptr error) {
    try {
      // Rethrowing is how the type behind an exception_ptr is found. StoreDown comes first to be
      // told apart as a passing trouble: 503 with a time to retry, where the rest are 500. The
      // exception's own text goes to stderr and not to the client.
      std::rethrow_exception(error);
    } catch (const StoreDown& e) {
      std::fprintf(stderr, "ringwake-board: %s %s: store down: %s\n", req.method.c_str(),
                   req.path.c_str(), e.what());
      fail(res, 503, "store_unavailable", "The board's store cannot be reached; try again soon.",
           kStoreRetrySeconds);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "ringwake-board: %s %s: %s\n", req.method.c_str(), req.path.c_str(),
                   e.what());
      fail(res, 500, "internal", "The board failed to answer; the fault is logged.");
    } catch (...) {
      fail(res, 500, "internal", "The board failed to answer; the fault is logged.");
    }
  });

  http_.Get("/healthz", [this](const Request&, Response& res) {
    if (store_->ping()) {
      reply(res, 200, {{"status", "ok"}});
    } else {
      fail(res, 503, "store_unavailable", "The board's store does not answer.", kStoreRetrySeconds);
    }
  });

  http_.Post("/api/v1/players", [this](const Request& req, Response& res) {
    auto name = nameFromBody(req);
    if (auto* problem = std::get_if<std::pair<int, std::string>>(&name)) {
      return fail(res, problem->first, problem->first == 413 ? "too_large" : "malformed",
                  problem->second);
    }
    const std::string& wanted = std::get<std::string>(name);
    // Has to pass before nameSkeleton is used, whose result means something only for a name
    // without a problem.
    if (const std::string why = nameProblem(wanted); !why.empty()) {
      return fail(res, 400, "bad_name", why);
    }
    const std::string key = makePlayerKey();
    // The store receives the key's hash, never the key. No lookup goes first: addPlayer itself
    // turns away a skeleton already in use, and the fresh key is then dropped.
    const auto id = store_->addPlayer(wanted, nameSkeleton(wanted), sha256Hex(key), nowMs());
    if (!id) return fail(res, 409, "name_taken", "That name, or one that reads like it, is taken.");
    // The key is shown this once; nothing on the way may keep a copy.
    res.set_header("Cache-Control", "no-store");
    reply(res, 201, {{"player", *id}, {"name", wanted}, {"key", key}});
  });

  http_.Get(R"(/api/v1/players/(\d+))", [this](const Request& req, Response& res) {
    // \d+ admits "0" and numbers of any length; wholeNumber refuses those, and they end as the
    // same 404 as an unknown id.
    const auto id = wholeNumber(req.matches[1]);
    const auto player = id ? store_->player(*id) : std::nullopt;
    if (!player) return fail(res, 404, "no_player", "There is no such player.");
    json bests = json::array();
    for (const auto& [course, e] : store_->playerEntries(player->id)) {
      bests.push_back(
          {{"course", course}, {"rank", e.rank}, {"time", seconds(e.timeMs)}, {"run", e.run}});
    }
    reply(res, 200, {{"player", player->id}, {"name", player->name}, {"bests", bests}});
  });

  http_.Put(R"(/api/v1/players/(\d+))", [this](const Request& req, Response& res) {
    const auto id = wholeNumber(req.matches[1]);
    const auto key = bearerKey(req);
    // The shape is checked first, so arbitrary text costs neither a hash nor a lookup.
    if (!id || !key || !looksLikeKey(*key)) return unauthorized(res);
    const auto player = store_->playerByKeyHash(sha256Hex(*key));
    // The key must belong to the player in the path: player 7's key sent to /players/8 is a 401.
    // The body is looked at only after this.
    if (!player || player->id != *id) return unauthorized(res);
    auto name = nameFromBody(req);
    if (auto* problem = std::get_if<std::pair<int, std::string>>(&name)) {
      return fail(res, problem->first, problem->first == 413 ? "too_large" : "malformed",
                  problem->second);
    }
    const std::string& wanted = std::get<std::string>(name);
    if (const std::string why = nameProblem(wanted); !why.empty()) {
      return fail(res, 400, "bad_name", why);
    }
    switch (store_->renamePlayer(*id, wanted, nameSkeleton(wanted))) {
      case Store::Renamed::Done: return reply(res, 200, {{"player", *id}, {"name", wanted}});
      case Store::Renamed::NameTaken:
        return fail(res, 409, "name_taken", "That name, or one that reads like it, is taken.");
      // The player was there for the key lookup above, but may be gone by the time of the rename.
      case Store::Renamed::NoPlayer: break;
    }
    fail(res, 404, "no_player", "There is no such player.");
  });

  http_.Post("/api/v1/runs", [this](const Request& req, Response& res) {
    const auto key = bearerKey(req);
    if (!key || !looksLikeKey(*key)) return unauthorized(res);
    const auto player = store_->playerByKeyHash(sha256Hex(*key));
    if (!player) return unauthorized(res);
    if (req.body.empty()) return fail(res, 400, "no_run_file", "The request carries no run file.");
    // Reads only what the file claims; the replay comes later. The config must supply this
    // function, since calling an empty std::function throws, and each upload would then end as a
    // 500.
    const auto header = config_.readHeader(req.body);
    if (const auto* refusal = std::get_if<RunRefusal>(&header)) {
      return fail(res, refusal->status, refusal->error, refusal->reason);
    }
    const RunHeader& head = std::get<RunHeader>(header);
    if (head.course < 0 || head.course >= config_.courses) {
      return fail(res, 422, "unknown_course", "The run is of a course this board does not keep.");
    }
    // The rate and queue limits go along with the run, so it is the store that counts and decides,
    // not this process.
    const Submitted s =
        store_->submitRun({player->id, head.course, head.claimedMs, req.body, head.identity},
                          {nowMs(), config_.limits.runsPerMinute, config_.limits.queueMax});
    switch (s.outcome) {
      case Submitted::Outcome::Queued:
        workers_->wake();
        return reply(res, 202, {{"run", s.run}, {"status", "queued"}});
      // A file sent again gets the run it already has, with 200 in place of 202, so a client that
      // lost the first answer can simply repeat it. No worker is woken.
      case Submitted::Outcome::Known:
        return reply(res, 200, {{"run", s.run}, {"status", statusName(s.status)}});
      case Submitted::Outcome::CopyOfAnother:
        return fail(res, 422, "copied_run", "Another player sent this very run first.");
      case Submitted::Outcome::PlayerRate:
        // The wait is rounded up to whole seconds, so a client is not told to return too early: 1
        // ms and 1000 ms give 1, 1001 ms gives 2.
        return fail(res, 429, "too_many_runs",
                    "This player has sent " + std::to_string(config_.limits.runsPerMinute) +
                        " runs in the last minute; wait a little.",
                    static_cast<int>((s.retryMs + 999) / 1000));
      case Submitted::Outcome::QueueFull:
        return fail(res, 503, "queue_full",
                    "The board has too many runs waiting for their replay; send it again later.",
                    config_.limits.queueRetrySeconds);
    }
  });

  http_.Get(R"(/api/v1/runs/(\d+))", [this](const Request& req, Response& res) {
    const auto id = wholeNumber(req.matches[1]);
    const auto run = id ? store_->run(*id) : std::nullopt;
    if (!run) return fail(res, 404, "no_run", "There is no such run.");
    reply(res, 200, runJson(*run));
  });

  http_.Get(R"(/api/v1/runs/(\d+)/file)", [this](const Request& req, Response& res) {
    const auto id = wholeNumber(req.matches[1]);
    const auto file = id ? store_->runFile(*id) : std::nullopt;
    if (!file) return fail(res, 404, "no_run", "There is no such run.");
    // The name is built from the parsed number and not from the path's text, so run "0012" is
    // saved as run-12.rwrun.
    res.set_header("Content-Disposition",
                   "attachment; filename=\"run-" + std::to_string(*id) + ".rwrun\"");
    res.set_content(*file, "application/octet-stream");
  });

  http_.Get("/api/v1/courses", [this](const Request&, Response& res) {
    json courses = json::array();
    int course = 0;
    // Courses are numbered by counting, so records() has to return one element per course, in
    // order from 0, including courses without a record. Those keep `entry` as null.
    for (const auto& [total, record] : store_->records(config_.courses)) {
      json entry = nullptr;
      if (record) {
        entry = {{"player", record->player},
                 {"name", record->name},
                 {"time", seconds(record->timeMs)},
                 {"run", record->run}};
      }
      courses.push_back({{"course", course++}, {"total", total}, {"record", entry}});
    }
    reply(res, 200, {{"courses", courses}});
  });

  http_.Get(R"(/api/v1/courses/(\d+)/board)", [this](const Request& req, Response& res) {
    const auto course = courseNumber(req.matches[1], config_.courses);
    if (!course) {
      return fail(res, 404, "no_course", "There is no such course.");
    }
    int limit = kDefaultBoardLimit;
    if (req.has_param("limit")) {
      const auto wanted = wholeNumber(req.get_param_value("limit"));
      // A limit out of range is refused rather than trimmed: 100 passes, 0 and 101 are a 400. The
      // cast below therefore fits an int.
      if (!wanted || *wanted > kMaxBoardLimit) {
        return fail(res, 400, "bad_limit",
                    "limit is a whole number from 1 to " + std::to_string(kMaxBoardLimit) + ".");
      }
      limit = static_cast<int>(*wanted);
    }
    std::optional<int64_t> around;
    if (req.has_param("around")) {
      // Text that is no id is a 400, while a well-formed id nobody has is a 404.
      around = wholeNumber(req.get_param_value("around"));
      if (!around) return fail(res, 400, "bad_around", "around is a player's id.");
      if (!store_->player(*around)) return fail(res, 404, "no_player", "There is no such player.");
    }
    const BoardPage page = store_->board(*course, limit, around);
    json entries = json::array();
    for (const auto& e : page.entries) {
      entries.push_back({{"rank", e.rank},
                         {"player", e.player},
                         {"name", e.name},
                         {"time", seconds(e.timeMs)},
                         {"run", e.run}});
    }
    reply(res, 200, {{"course", *course}, {"entries", entries}, {"total", page.total}});
  });

  // Everything else: the web build's files when there are any, or nothing.
  http_.Get("/.*", [this](const Request& req, Response& res) {
    // Paths under /api/ never reach the web files, so a mistyped API address gets a JSON 404 and
    // not a page. The same 404 follows when serve() finds nothing.
    if (req.path.rfind("/api/", 0) != 0 && web_ && web_->serve(req.path, res)) return;
    fail(res, 404, "not_found", "There is nothing here.");
  });
}

}  // namespace rw::board
