/*
 * Tests web requests and pings of the desktop network against a local server, a closed port and a
 * server that stays silent. Get and Ping return at once with a handle; the tests poll isDone and
 * then read status, bytes and error from it. Failures are reported through the handle's error
 * text, including addresses that are refused from the start.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/platform/services/DesktopNetwork.h"
#include "tests/engine/services/TestHttpServer.h"
#include "tests/engine/services/Wait.h"

namespace qm {
namespace {
using ::testing::HasSubstr;

TEST(DesktopNetwork, AWebRequestCountsItsBytes) {
  test::TestHttpServer server(std::string(50000, 'q'));
  DesktopNetwork network;
  auto request = network.Get(server.Url("/check"), 5.0);
  EXPECT_EQ(request->status(), 0);  // nothing to read before it is done
  ASSERT_TRUE(test::WaitFor([&] { return request->isDone(); }));
  EXPECT_TRUE(request->isSuccess()) << request->error();
  EXPECT_EQ(request->status(), 200);
  // The count equals the body length exactly, so response headers are not part of it.
  EXPECT_EQ(request->bytesReceived(), 50000);
  EXPECT_EQ(request->body(), std::string(50000, 'q'));
}

TEST(DesktopNetwork, AnErrorStatusStillCountsItsBytesButIsNoSuccess) {
  test::TestHttpServer server("gone", {404});
  DesktopNetwork network;
  auto request = network.Get(server.Url(), 5.0);
  ASSERT_TRUE(test::WaitFor([&] { return request->isDone(); }));
  EXPECT_FALSE(request->isSuccess());
  EXPECT_EQ(request->status(), 404);
  // The body "gone" is four bytes long, and it is counted although the status is 404.
  EXPECT_EQ(request->bytesReceived(), 4);
}

TEST(DesktopNetwork, ARequestToAClosedPortFailsWithinItsTimeout) {
  DesktopNetwork network;
  const double start = Clock::MonotonicSeconds();
  auto request = network.Get("http://127.0.0.1:" + std::to_string(test::TestHttpServer::ClosedPort()) + "/", 2.0);
  ASSERT_TRUE(test::WaitFor([&] { return request->isDone(); }, 5.0));
  EXPECT_LT(Clock::MonotonicSeconds() - start, 2.5);
  EXPECT_FALSE(request->isSuccess());
  // Status 0 means that no HTTP answer came, which sets this apart from an error status such as
  // 404.
  EXPECT_EQ(request->status(), 0);
  EXPECT_EQ(request->bytesReceived(), 0);
  EXPECT_FALSE(request->error().empty());
}

TEST(DesktopNetwork, ARequestToAServerThatNeverAnswersTimesOut) {
  test::TestHttpServer server("", {200}, true);
  DesktopNetwork network;
  const double start = Clock::MonotonicSeconds();
  auto request = network.Get(server.Url(), 0.5);
  ASSERT_TRUE(test::WaitFor([&] { return request->isDone(); }, 5.0));
  const double took = Clock::MonotonicSeconds() - start;
  // The lower bound shows that the request really waited for its 0.5 seconds and did not fail
  // early; the 0.05 is slack for timing.
  EXPECT_GE(took, 0.45);
  EXPECT_LT(took, 2.5);
  EXPECT_THAT(request->error(), HasSubstr("timed out"));
}

TEST(DesktopNetwork, CancelAndShutDownStopRequestsInFlight) {
  test::TestHttpServer server("", {200}, true);
  // Declared outside the scope so that both handles outlive the network. Only one is cancelled by
  // hand; the other has to be finished by the network's destructor.
  std::shared_ptr<WebRequest> cancelled, abandoned;
  const double start = Clock::MonotonicSeconds();
  {
    DesktopNetwork network;
    cancelled = network.Get(server.Url(), 30.0);
    abandoned = network.Get(server.Url(), 30.0);
    cancelled->Cancel();
    ASSERT_TRUE(test::WaitFor([&] { return cancelled->isDone(); }, 5.0));
  }
  // Measured after the destructor, so shutting down counts too. With timeouts of 30 seconds,
  // staying under 5 proves that neither request was waited out.
  EXPECT_LT(Clock::MonotonicSeconds() - start, 5.0);
  EXPECT_EQ(cancelled->error(), "cancelled");
  EXPECT_TRUE(abandoned->isDone());
  EXPECT_EQ(abandoned->error(), "cancelled");
}

TEST(DesktopNetwork, OnlyWebAddressesAreRequested) {
  DesktopNetwork network;
  // Other schemes, an address without a host and plain text all give the same error. A refused
  // address still returns a handle that becomes done, so callers need no special case.
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://x", "http://", "not a url"}) {
    auto request = network.Get(url, 1.0);
    ASSERT_TRUE(test::WaitFor([&] { return request->isDone(); }, 5.0)) << url;
    EXPECT_EQ(request->error(), "only http and https addresses are requested") << url;
  }
}

TEST(DesktopNetwork, PingTimesATcpConnect) {
  test::TestHttpServer server("");
  DesktopNetwork network;
  auto open = network.Ping("127.0.0.1", server.port(), 2.0);
  auto closed = network.Ping("127.0.0.1", test::TestHttpServer::ClosedPort(), 2.0);
  // The .invalid domain is reserved and never resolves, so this reaches the name lookup failure on
  // any machine.
  auto unknown = network.Ping("no-such-host.invalid", 80, 2.0);
  ASSERT_TRUE(test::WaitFor([&] { return open->isDone() && closed->isDone() && unknown->isDone(); }));
  EXPECT_TRUE(open->isSuccess()) << open->error();
  EXPECT_GE(open->milliseconds(), 0.0);
  EXPECT_LT(open->milliseconds(), 2000.0);
  EXPECT_FALSE(closed->isSuccess());
  // -1 marks a ping without a measured time, since 0 would be a valid result.
  EXPECT_EQ(closed->milliseconds(), -1.0);
  EXPECT_THAT(closed->error(), HasSubstr("refused"));
  EXPECT_FALSE(unknown->isSuccess());
  EXPECT_THAT(unknown->error(), HasSubstr("cannot resolve"));
}

}  // namespace
}  // namespace qm
