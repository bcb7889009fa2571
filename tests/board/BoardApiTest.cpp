// The board's HTTP API on both stores, through a real server on the loopback: players,
// their names and keys, errors as JSON with the right status, malformed and hostile
// requests, the limits, the health check and the web build's files.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <pqxx/pqxx>
#include <thread>

#include "board/Keys.h"
#include "tests/board/BoardHarness.h"
#include "tests/board/RawSocket.h"

namespace rw::test {
namespace {

using nlohmann::json;

// Each test runs once per store kind on a new store. The board is started by the test itself and
// not by the fixture, so a test can change the limits in its config first.
class BoardApiTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  BoardApiTest() : fresh_(GetParam()) {}

  board::BoardConfig config() const { return testConfig(fresh_.address()); }

  // Every error the board gives is a JSON object naming the error and why.
  static void expectError(const httplib::Result& r, int status, const std::string& code) {
    // A failed ASSERT returns from this helper only, and the calling test goes on with its next
    // check.
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->status, status) << r->body;
    EXPECT_EQ(r->get_header_value("Content-Type"), "application/json");
    const json b = body(r);
    // An answer that isn't JSON parses to a discarded value, which fails here. Without this stop,
    // value() below would throw on anything but an object.
    ASSERT_TRUE(b.is_object()) << r->body;
    EXPECT_EQ(b.value("error", ""), code) << r->body;
    EXPECT_FALSE(b.value("reason", "").empty()) << r->body;
  }

  FreshStore fresh_;
};

TEST_P(BoardApiTest, APlayerIsANameAndAKeyShownOnceAndKeptOnlyAsItsHash) {
  RunningBoard board(config());
  auto client = board.client();
  const auto made =
      client->Post("/api/v1/players", R"({"name": "Wave Rider"})", "application/json");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->status, 201);
  EXPECT_EQ(made->get_header_value("Cache-Control"), "no-store");
  const json player = body(made);
  const std::string key = player.value("key", "");
  EXPECT_TRUE(board::looksLikeKey(key)) << key;
  EXPECT_EQ(player["name"], "Wave Rider");
  const int64_t id = player["player"].get<int64_t>();

  // The whole object is compared, so any extra field in the public view, the key above all, fails
  // the test.
  const json shown = body(client->Get("/api/v1/players/" + std::to_string(id)));
  EXPECT_EQ(shown, (json{{"player", id}, {"name", "Wave Rider"}, {"bests", json::array()}}))
      << "no key when looked up";
  expectError(client->Get("/api/v1/players/999999"), 404, "no_player");

  // The store holds the key's hash and nothing from which the key could be read.
  auto c = GetParam() == StoreKind::Sqlite ? board::connectSqlite(fresh_.address().substr(7))
                                           : board::connectPostgres(fresh_.address());
  const auto rows = c->exec("SELECT id, name, skeleton, key_hash, created_ms FROM players");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.text(0, 3), board::sha256Hex(key));
  // Looks in every selected column for the key without its first four characters, so a copy stored
  // without its beginning is found too.
  for (size_t column = 0; column < 5; ++column) {
    EXPECT_EQ(rows.text(0, column).find(key.substr(4)), std::string::npos) << column;
  }
}

TEST_P(BoardApiTest, NamesFollowTheRulesAndLookAlikesAreTaken) {
  RunningBoard board(config());
  auto client = board.client();
  makePlayer(*client, "RingRider");
  struct Case {
    std::string name;
    int status;
    const char* error;
  };
  // The taken names differ from RingRider by case, by 1 for i, by an underscore and by small l for
  // capital I. The 5000-letter name gets 413 and not bad_name, so size is judged before the name.
  // The accented name is valid UTF-8 and is refused by the name rule, not as malformed JSON.
  const Case cases[] = {
      {"ringrider", 409, "name_taken"},  {"R1ngRider", 409, "name_taken"},
      {"Ring_Rider", 409, "name_taken"}, {"RlNGRlDER", 409, "name_taken"},
      {"Ri", 400, "bad_name"},           {"Ring<script>", 400, "bad_name"},
      {"Zo\xc3\xab", 400, "bad_name"},   {"Robert'); DROP TABLE players;--", 400, "bad_name"},
      {"admin", 400, "bad_name"},        {std::string(5000, 'a'), 413, "too_large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.substr(0, 40));
    expectError(client->Post("/api/v1/players", json{{"name", c.name}}.dump(), "application/json"),
                c.status, c.error);
  }
  const auto other =
      client->Post("/api/v1/players", R"({"name": "RingRiders"})", "application/json");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->status, 201) << "a different name, however close";
}

TEST_P(BoardApiTest, OnlyThePlayersOwnKeyRenamesThem) {
  RunningBoard board(config());
  auto client = board.client();
  const TestPlayer ann = makePlayer(*client, "Ann"), bob = makePlayer(*client, "Bob");
  const std::string annPath = "/api/v1/players/" + std::to_string(ann.id);
  const auto rename = [&](const httplib::Headers& headers, const std::string& name) {
    return client->Put(annPath, headers, json{{"name", name}}.dump(), "application/json");
  };
  const auto renamed = rename(bearer(ann.key), "Annie");
  ASSERT_TRUE(renamed);
  EXPECT_EQ(renamed->status, 200);
  EXPECT_EQ(body(renamed), (json{{"player", ann.id}, {"name", "Annie"}}));
  // Annie and ANNIE count as the same name, so the check for taken names has to leave out the
  // player's own entry.
  EXPECT_EQ(body(rename(bearer(ann.key), "ANNIE"))["name"], "ANNIE") << "her own name in caps";

  // No key, another player's key, a well-formed key nobody holds, the wrong scheme and an overlong
  // key all get the same answer, which doesn't tell the caller which of these was wrong.
  expectError(rename({}, "Hacked"), 401, "bad_key");
  expectError(rename(bearer(bob.key), "Hacked"), 401, "bad_key");
  expectError(rename(bearer(board::makePlayerKey()), "Hacked"), 401, "bad_key");
  expectError(rename({{"Authorization", "Basic " + ann.key}}, "Hacked"), 401, "bad_key");
  expectError(rename({{"Authorization", "Bearer " + std::string(4000, 'k')}}, "Hacked"), 401,
              "bad_key");
  expectError(rename(bearer(ann.key), "B0B"), 409, "name_taken");
  expectError(rename(bearer(ann.key), "no"), 400, "bad_name");
  const auto r = client->Put(annPath, bearer(ann.key), "{", "application/json");
  expectError(r, 400, "malformed");
  // None of the refused renames above may have changed the stored name.
  EXPECT_EQ(body(client->Get(annPath))["name"], "ANNIE");
  const auto lower = client->Put(annPath, {{"Authorization", "bearer " + ann.key}},
                                 R"({"name": "Ann"})", "application/json");
  ASSERT_TRUE(lower);
  EXPECT_EQ(lower->status, 200) << "the scheme's case does not matter";
}

TEST_P(BoardApiTest, MalformedAndHostileRequestsGetJsonErrorsAndTheServerCarriesOn) {
  auto cfg = config();
  // The 5000-byte bodies below exceed this limit, while the nested arrays, 3000 bytes, stay under
  // it and reach the JSON check.
  cfg.limits.maxBody = 4096;
  RunningBoard board(cfg);
  auto client = board.client();
  const TestPlayer p = makePlayer(*client, "Target");
  // Balanced brackets, so this is correct JSON syntax; it tests how deep nesting is handled, not a
  // syntax error.
  const std::string nested = std::string(1500, '[') + std::string(1500, ']');
  struct Case {
    std::string path, body;
    int status;
    const char* error;
  };
  const Case posts[] = {
      {"/api/v1/players", "not json", 400, "malformed"},
      {"/api/v1/players", "[]", 400, "malformed"},
      {"/api/v1/players", R"({"name": 5})", 400, "malformed"},
      {"/api/v1/players", R"({"nom": "x"})", 400, "malformed"},
      {"/api/v1/players", nested, 400, "malformed"},
      {"/api/v1/players", std::string("{\"name\": \"A\xff\xfe\"}"), 400, "malformed"},
      {"/api/v1/players", std::string(5000, ' '), 413, "too_large"},
      {"/api/v1/runs", std::string(5000, 'r'), 413, "too_large"},
      {"/api/v1/nothing", "{}", 404, "not_found"},
  };
  for (const auto& c : posts) {
    SCOPED_TRACE(c.path + " " + c.body.substr(0, 20));
    // Every post carries a valid key, so a refusal can't be put down to a missing one.
    expectError(client->Post(c.path, bearer(p.key), c.body, "application/json"), c.status, c.error);
  }
  // A run id made of digits but too large for 64 bits is answered as a run that doesn't exist,
  // just like 0. A sign or letters don't fit the route at all and give not_found. Courses go from
  // 0 to 9, so 10 is the first one missing.
  const std::pair<std::string, const char*> gets[] = {
      {"/api/v1/runs/99999999999999999999", "no_run"},
      {"/api/v1/runs/0", "no_run"},
      {"/api/v1/runs/-1", "not_found"},
      {"/api/v1/runs/abc", "not_found"},
      {"/api/v1/runs/1/../../../../etc/passwd", "not_found"},
      {"/api/v1/courses/10/board", "no_course"},
      {"/api/v1/courses/99999/board", "no_course"},
      {"/api/v1/courses/-1/board", "not_found"},
      {"/api/v2/courses/1/board", "not_found"},
      {"/etc/passwd", "not_found"},
  };
  for (const auto& [path, error] : gets) {
    SCOPED_TRACE(path);
    expectError(client->Get(path), 404, error);
  }
  // The limit must lie between 1 and 100, and these are the values just outside. The next two
  // values start with a valid number, so they show that the whole text has to be a number and not
  // only its beginning.
  expectError(client->Get("/api/v1/courses/1/board?limit=0"), 400, "bad_limit");
  expectError(client->Get("/api/v1/courses/1/board?limit=101"), 400, "bad_limit");
  expectError(client->Get("/api/v1/courses/1/board?limit=1%20OR%201"), 400, "bad_limit");
  expectError(client->Get("/api/v1/courses/1/board?around=1;DROP%20TABLE%20runs"), 400,
              "bad_around");
  // A well-formed player id that nobody has is a 404, unlike the unreadable one above, which is a
  // 400.
  expectError(client->Get("/api/v1/courses/1/board?around=424242"), 404, "no_player");

  // Bytes no client library would send.
  const std::string raw[] = {
      "GARBAGE\r\n\r\n",
      "GET /healthz HTTP/9.9\r\nHost: x\r\n\r\n",
      "GET /healthz HTTP/1.1\r\nHost: x\r\n" + std::string(9000, 'X') + ": y\r\n\r\n",
      "GET /" + std::string(10000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n",
      std::string("GET /hea\0lthz HTTP/1.1\r\nHost: x\r\n\r\n", 36),
      "POST /api/v1/players HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999999999999999\r\n\r\n",
      "POST /api/v1/players HTTP/1.1\r\nHost: x\r\nContent-Length: -5\r\n\r\n{}",
      "POST /api/v1/players HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
      "POST /api/v1/players HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\nContent-Length: 9\r\n"
      "\r\n{}",
      "POST /api/v1/players HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n{\"name\": \"NoLen\"}",
  };
  // Each request gets a connection of its own, so the state one leaves behind can't affect the
  // next. The request with a zero byte is built with an explicit length, as a plain C string would
  // end at that byte.
  for (const auto& request : raw) {
    SCOPED_TRACE(request.substr(0, 40));
    RawSocket socket(board.port());
    socket.send(request);
    const auto sent = std::chrono::steady_clock::now();
    const std::string reply = socket.receiveAnswer(std::chrono::seconds(10));
    // The read may wait ten seconds but the answer must come within three, so a server that
    // replied only after a long read timeout would fail.
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(3))
        << "answered at once";
    // Searching backwards from position 0 can match only at the start, so this checks the prefix,
    // and any 4xx status will do.
    ASSERT_EQ(reply.rfind("HTTP/1.1 4", 0), 0u) << reply.substr(0, 200);
    const size_t head = reply.find("\r\n\r\n");
    const size_t length = reply.find("Content-Length: ");
    ASSERT_NE(head, std::string::npos);
    // Also covers a missing Content-Length, because npos is the largest size_t and can't be below
    // head.
    ASSERT_LT(length, head);
    // Skips the 4 bytes of the blank line to reach the body and the 16 characters of the header
    // name to reach its number, where stoul stops at the line end. Cutting the body to that length
    // keeps any later bytes out of the parse.
    const json b =
        json::parse(reply.substr(head + 4, std::stoul(reply.substr(length + 16))), nullptr, false);
    EXPECT_TRUE(b.is_object() && b.contains("error")) << reply;
  }
  const auto health = client->Get("/healthz");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  EXPECT_EQ(body(health), (json{{"status", "ok"}}));
}

TEST_P(BoardApiTest, RequestsFromOneAddressAreLimitedPerSecond) {
  auto cfg = config();
  cfg.limits.requestsPerSecond = 5;  // bursts of 10
  RunningBoard board(cfg);
  auto client = board.client();
  // At 5 a second, 2.1 s brings back 10 requests, a full burst, whatever the start-up health
  // checks used.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));  // the harness's own requests
  int ok = 0, limited = 0;
  for (int i = 0; i < 25; ++i) {
    const auto r = client->Get("/healthz");
    ASSERT_TRUE(r);
    if (r->status == 200) ++ok;
    if (r->status == 429) {
      ++limited;
      EXPECT_EQ(r->get_header_value("Retry-After"), "1");
      EXPECT_EQ(body(r)["error"], "too_many_requests");
    }
  }
  // The first ten pass on the full burst. One more is allowed every 200 ms, so up to 12 leaves
  // room for a loop that takes a little over 400 ms.
  EXPECT_GE(ok, 10);
  EXPECT_LE(ok, 12) << "a burst of ten and what refilled meanwhile";
  // Any status other than 200 or 429 is counted in neither, and makes this sum fall short.
  EXPECT_EQ(ok + limited, 25);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  const auto later = client->Get("/healthz");
  ASSERT_TRUE(later);
  EXPECT_EQ(later->status, 200) << "allowed again a second later";
}

TEST_P(BoardApiTest, ConnectionsBeyondTheLimitAreTurnedAwayAtOnce) {
  auto cfg = config();
  cfg.limits.connections.maxConnections = 2;
  RunningBoard board(cfg);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the harness's connection ends
  {
    // Two connections that send nothing take up both places. The wait after them lets the server
    // accept both before the third arrives.
    RawSocket idle1(board.port()), idle2(board.port());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(board.server().workers().workerPids().size(), 0u);
    RawSocket third(board.port());
    third.send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n");
    const auto started = std::chrono::steady_clock::now();
    const std::string reply = third.receive(std::chrono::seconds(3));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_EQ(reply.rfind("HTTP/1.1 503", 0), 0u) << reply;
    EXPECT_NE(reply.find("Retry-After: 1"), std::string::npos) << reply;
    EXPECT_NE(reply.find("too_many_connections"), std::string::npos) << reply;
  }
  // The idle sockets closed at the end of the block above; this gives the server time to notice
  // and free their places.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  auto client = board.client();
  const auto r = client->Get("/healthz");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200) << "served again once the idle ones left";
}

TEST_P(BoardApiTest, AConnectionLastsNoLongerThanItsTimeHoweverItIsUsed) {
  auto cfg = config();
  cfg.limits.connections.connectionTime = std::chrono::milliseconds(1000);
  RunningBoard board(cfg);
  // A client that trickles its request, a byte at a time, never finishing it.
  RawSocket slow(board.port());
  const auto started = std::chrono::steady_clock::now();
  // Exactly 40 bytes, one for each turn of the loop below, and without the blank line that would
  // end the headers, so the request is never complete.
  const std::string request = "GET /healthz HTTP/1.1\r\nHost: x\r\nX-Slow: ";
  bool closed = false;
  for (int i = 0; i < 40 && !closed; ++i) {
    slow.send(std::string(1, request[static_cast<size_t>(i) % request.size()]));
    // The wait also spaces the bytes 100 ms apart. A timeout that starts again with each byte
    // would never fire at that pace; only a limit on the connection's whole life closes it.
    closed = slow.closedWithin(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(closed) << "still open after four seconds";
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500));

  // A client that keeps one connection busy with request after request is cut off too.
  RawSocket busy(board.port());
  const auto keepStart = std::chrono::steady_clock::now();
  int answered = 0;
  // Meant to end through one of the breaks, once the server closes the connection. The four
  // seconds only stop the loop if that never happens.
  while (std::chrono::steady_clock::now() - keepStart < std::chrono::seconds(4)) {
    if (!busy.send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n")) break;
    if (busy.receiveAnswer(std::chrono::seconds(2)).rfind("HTTP/1.1 200", 0) != 0) break;
    ++answered;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const auto lasted = std::chrono::steady_clock::now() - keepStart;
  EXPECT_GT(answered, 5);
  // The lower bound shows that the connection was ended by its time limit and not after some
  // number of requests; the 100 ms below the limit allow for timing differences.
  EXPECT_GE(lasted, std::chrono::milliseconds(900));
  EXPECT_LT(lasted, std::chrono::milliseconds(2500));
}

TEST_P(BoardApiTest, HealthAnswers503WhenTheStoreIsGone) {
  if (GetParam() == StoreKind::Sqlite) GTEST_SKIP() << "an open SQLite file cannot be taken away";
  RunningBoard board(config());
  auto client = board.client();
  ASSERT_EQ(client->Get("/healthz")->status, 200);
  const std::string address = fresh_.address();
  // DROP DATABASE takes a bare name, so the name is cut out from between the 14-character start of
  // the address and its query part.
  const std::string name = address.substr(14, address.find('?') - 14);
  {
    // Connects to another database because PostgreSQL won't drop the one a session is using, and
    // works without a transaction because DROP DATABASE can't run inside one. FORCE ends the
    // board's own open connections, which would otherwise block the drop.
    pqxx::connection admin(sharedCluster().address("postgres"));
    pqxx::nontransaction drop(admin);
    drop.exec0("DROP DATABASE " + name + " WITH (FORCE)");
  }
  const auto down = client->Get("/healthz");
  expectError(down, 503, "store_unavailable");
  EXPECT_EQ(down->get_header_value("Retry-After"), "5");
  expectError(client->Post("/api/v1/players", R"({"name": "Late"})", "application/json"), 503,
              "store_unavailable");
}

TEST_P(BoardApiTest, ManyClientsAtOnceAreAllServed) {
  RunningBoard board(config());
  constexpr int kClients = 16, kEach = 8;
  // The threads only count results, and the checks come after the join. The counters are atomic
  // because all the threads add to them.
  std::atomic<int> made{0}, other{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    // c is captured by value because the loop changes it while the threads run. It makes each name
    // unique, for example client 2 with i = 3 gives Crowd19, so no request can fail as name_taken.
    // The 16 clients have to share the config's 8 store connections.
    clients.emplace_back([&, c] {
      auto client = board.client();
      for (int i = 0; i < kEach; ++i) {
        const auto r = client->Post("/api/v1/players",
                                    json{{"name", "Crowd" + std::to_string(c * kEach + i)}}.dump(),
                                    "application/json");
        (r && r->status == 201 ? made : other)++;
      }
    });
  }
  for (auto& t : clients) t.join();
  EXPECT_EQ(made, kClients * kEach);
  EXPECT_EQ(other, 0) << "no write was turned away for want of the store's lock";
}

TEST_P(BoardApiTest, ConnectionsTheServerDroppedAreReplacedUnseen) {
  if (GetParam() == StoreKind::Sqlite) GTEST_SKIP() << "SQLite has no server to drop them";
  RunningBoard board(config());
  auto client = board.client();
  makePlayer(*client, "Before");
  const std::string address = fresh_.address();
  const std::string name = address.substr(14, address.find('?') - 14);
  {
    pqxx::connection admin(sharedCluster().address("postgres"));
    pqxx::nontransaction end(admin);
    // Ends every session on the board's database. The admin session is on another database and so
    // isn't among them.
    const auto ended = end.exec_params(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = $1", name);
    // Without at least one ended session the write below would prove nothing.
    ASSERT_GE(ended.size(), 1u);
  }
  const auto after = client->Post("/api/v1/players", R"({"name": "After"})", "application/json");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 201) << after->body;
  EXPECT_EQ(client->Get("/healthz")->status, 200);
}

TEST_P(BoardApiTest, ServesTheWebBuildButNothingOutsideIt) {
  reliability::ScratchDir web;
  std::filesystem::create_directories(web / "sub");
  std::ofstream(web / "index.html") << "<html>board</html>";
  std::ofstream(web / "ringwake.wasm") << "\0asm";
  std::ofstream(web / "sub" / "a.js") << "let a = 1;";
  std::ofstream(web / ".secret") << "hidden";
  std::ofstream(fresh_.folder() / "outside.txt") << "outside";
  // One link leads to a single file outside the web folder and the other to a whole folder, so
  // both the last part of a path and a folder on the way to it are tested.
  std::filesystem::create_symlink(fresh_.folder() / "outside.txt", web / "link.txt");
  std::filesystem::create_symlink(fresh_.folder().path(), web / "up");
  auto cfg = config();
  cfg.web = web.path();
  RunningBoard board(cfg);
  auto client = board.client();

  const auto index = client->Get("/");
  ASSERT_TRUE(index);
  EXPECT_EQ(index->status, 200);
  EXPECT_EQ(index->body, "<html>board</html>");
  EXPECT_EQ(index->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(client->Get("/ringwake.wasm")->get_header_value("Content-Type"), "application/wasm");
  EXPECT_EQ(client->Get("/sub/a.js")->body, "let a = 1;");
  // Covers hidden files, links that lead out, parent steps written plainly, percent-encoded and
  // with backslashes, a missing file and a bare folder. All get the same 404, so the answer
  // doesn't show whether something is there.
  for (const char* path :
       {"/.secret", "/link.txt", "/up/outside.txt", "/../outside.txt", "/sub/../../outside.txt",
        "/%2e%2e/outside.txt", "/sub%2f..%2f..%2foutside.txt", "/sub\\..\\index.html",
        "/missing.html", "/sub"}) {
    SCOPED_TRACE(path);
    expectError(client->Get(path), 404, "not_found");
  }
  EXPECT_EQ(body(client->Get("/api/v1/courses/1/board"))["total"], 0) << "the API still answers";
  const json courses = body(client->Get("/api/v1/courses"))["courses"];
  ASSERT_EQ(courses.size(), 10u);
  // A course without runs is still listed, with a total of 0 and a null record.
  EXPECT_EQ(courses[9], (json{{"course", 9}, {"total", 0}, {"record", nullptr}}));
}

// The store name becomes the end of each test's name, so it has to be unique and made of letters,
// digits or underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Stores, BoardApiTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         [](const auto& info) { return storeName(info.param); });

}  // namespace
}  // namespace rw::test
