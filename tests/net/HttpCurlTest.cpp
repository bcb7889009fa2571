// The desktop's network against real servers on the loopback: a table of the ways a server
// can fail a request, each reported in words and none ever answered inside send(); no
// redirect followed (the request's key stays with the address it was for); nothing but
// http and https goes out; the recording twin reaches nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/HttpCurl.h"
#include "tests/net/FaultServer.h"

using namespace rw;
using rw::test::Fault;
using rw::test::FaultServer;

namespace {

// Delivers until the answer comes, for at most `seconds` of wall time.
std::optional<HttpAnswer> await(HttpService& net, HttpRequest request, double seconds = 10) {
  std::optional<HttpAnswer> got;
  net.send(std::move(request), [&](const HttpAnswer& a) { got = a; });
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!got && std::chrono::steady_clock::now() < until) {
    net.deliver();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return got;
}

HttpRequest post(const std::string& url, std::string body) {
  HttpRequest r;
  r.method = "POST";
  r.url = url;
  r.body = std::move(body);
  r.headers = {{"Authorization", "Bearer rwk_test"}};
  r.timeoutSeconds = 2;
  return r;
}

struct FaultCase {
  const char* name;
  Fault fault;
  int status;           // 0: no answer
  const char* failure;  // words the failure must hold
};

class CurlFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(CurlFaults, AnswerOrFailureInWords) {
  const FaultCase& c = GetParam();
  FaultServer server(c.fault);
  server.setSlowness(std::chrono::milliseconds(4000));
  HttpCurl net;
  const auto a = await(net, post(server.origin() + "/api/v1/runs", "RWRN run"));
  ASSERT_TRUE(a) << "no answer and no failure within 10 s";
  EXPECT_EQ(a->status, c.status) << a->failure;
  EXPECT_NE(a->failure.find(c.failure), std::string::npos) << a->failure;
  if (c.status == 0) {
    EXPECT_TRUE(a->body.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Http, CurlFaults,
                         testing::Values(FaultCase{"good", Fault::Good, 202, ""},
                                         FaultCase{"slow", Fault::Slow, 0, "no answer within 2 s"},
                                         FaultCase{"error_500", Fault::Error500, 500, ""},
                                         FaultCase{"garbage", Fault::Garbage, 200, ""},
                                         FaultCase{"cut", Fault::Cut, 0,
                                                   "closed before the whole answer"},
                                         FaultCase{"refused", Fault::Refused, 422, ""},
                                         FaultCase{"busy", Fault::Busy, 503, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HttpCurl, NothingAnswersAtAPortNobodyListensOn) {
  HttpCurl net;
  const auto a = await(net, post("http://127.0.0.1:" + std::to_string(test::closedPort()), "x"));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->status, 0);
  EXPECT_EQ(a->failure, "nothing answers at that address");
}

TEST(HttpCurl, SendsTheRequestAsGivenAndReadsRetryAfter) {
  FaultServer server(Fault::Busy);
  HttpCurl net;
  const auto a = await(net, post(server.origin() + "/api/v1/runs", std::string("RW\0RN", 5)));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->retryAfter, 1);
  const auto seen = server.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, "/api/v1/runs");
  EXPECT_EQ(seen[0].body, std::string("RW\0RN", 5));
  EXPECT_NE(seen[0].head.find("Authorization: Bearer rwk_test"), std::string::npos);
}

TEST(HttpCurl, AnswersComeOnlyFromDeliver) {
  FaultServer server;
  HttpCurl net;
  bool called = false;
  net.send(post(server.origin() + "/x", "x"), [&](const HttpAnswer&) { called = true; });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(called);
  EXPECT_EQ(net.pending(), 1u);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!called && std::chrono::steady_clock::now() < until) net.deliver();
  EXPECT_TRUE(called);
  EXPECT_EQ(net.pending(), 0u);
}

TEST(HttpCurl, NeverFollowsARedirect) {
  FaultServer elsewhere;
  FaultServer server(Fault::Redirect);
  server.setRedirect(elsewhere.origin());
  HttpCurl net;
  const auto a = await(net, post(server.origin() + "/api/v1/runs", "run"));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->status, 302);
  EXPECT_TRUE(elsewhere.seen().empty()) << "the key went on to the redirect's address";
}

TEST(HttpCurl, AnAnswerPastItsLimitIsAFailure) {
  FaultServer server(Fault::Garbage);
  HttpCurl net;
  HttpRequest r = post(server.origin() + "/", "x");
  r.maxAnswerBytes = 8;
  const auto a = await(net, r);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->status, 0);
  EXPECT_NE(a->failure.find("larger than 8 bytes"), std::string::npos) << a->failure;
}

TEST(HttpCurl, OnlyHttpAddressesGoOut) {
  HttpCurl net;
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "http://", "gopher://x",
                          "http://127.0.0.1/a b", "javascript:alert(1)"}) {
    const auto a = await(net, post(url, "x"), 2);
    ASSERT_TRUE(a) << url;
    EXPECT_EQ(a->status, 0) << url;
    EXPECT_EQ(a->failure, "the address is not an http or https address") << url;
  }
}

TEST(HttpCurl, GoingAwayWithARequestUnderWayDropsIt) {
  FaultServer server(Fault::Slow);
  server.setSlowness(std::chrono::milliseconds(3000));
  bool called = false;
  {
    HttpCurl net;
    net.send(post(server.origin() + "/", "x"), [&](const HttpAnswer&) { called = true; });
    while (server.slowUnderWay() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(called);
}

TEST(HttpHeadless, RecordsAndReachesNothing) {
  HttpHeadless net;
  const auto a = await(net, post("https://board.example.com/api/v1/runs", "x"));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->status, 0);
  EXPECT_EQ(a->failure, "there is no network in a headless run");
  ASSERT_EQ(net.requests().size(), 1u);
  EXPECT_EQ(net.requests()[0].url, "https://board.example.com/api/v1/runs");
}

}  // namespace
