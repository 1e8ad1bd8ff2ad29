/*
 * Runs the internet check and the host search of MasterControl over simulated frames and checks
 * which answer comes back and when. On the recording network a ping or request stays open until
 * the test finishes it by hand, so the test decides the order and timing of events. One test swaps
 * in LoopbackNetwork with a local HTTP server instead, and there real threads do the work between
 * frames. Check starts a check and stores the answer with its unscaled time in a CheckResult,
 * which the test reads after running frames. The start-up search and check use the same network,
 * so tests of a later check let them run out first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "ServicesFixture.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/services/DesktopNetwork.h"
#include "tests/engine/services/TestHttpServer.h"

using namespace quill;

namespace {

// Runs frames until `done`, letting the network's threads work between them.
bool RunUntil(qm::Engine& engine, const std::function<bool()>& done, float limitSeconds) {
  // The limit counts simulated seconds, not wall time. A limit of 20 gives about 1200 frames, and
  // the sleep of at least 1 ms after each leaves real sockets upwards of 1.2 s to answer.
  for (float t = 0; t < limitSeconds; t += 1.0f / 60) {
    if (done()) return true;
    engine.Frame(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Asked once more because the last frame may have fulfilled the condition after the test at the
  // top of the loop.
  return done();
}

// The machine's real network for pings and requests, reporting a connection whatever its
// interfaces say (a test machine may have loopback only).
class LoopbackNetwork : public qm::INetwork {
 public:
  qm::Reachability GetReachability() override { return qm::Reachability::ViaLocalAreaNetwork; }
  std::shared_ptr<qm::PingOperation> Ping(const std::string& host, int port, double timeout) override {
    ++pings;
    return real.Ping(host, port, timeout);
  }
  std::shared_ptr<qm::WebRequest> Get(const std::string& url, double timeout) override {
    // Noted before the request goes out, so an address that refuses is listed as well.
    urls.push_back(url);
    return real.Get(url, timeout);
  }
  int pings = 0;
  std::vector<std::string> urls;

 private:
  qm::DesktopNetwork real;
};

struct CheckResult {
  // Empty until the callback runs, which keeps "no answer yet" apart from the answer false.
  std::optional<bool> isOnline;
  float at = -1;
};

// The callback writes through a reference to `out`, so the CheckResult has to stay alive for as
// long as frames may still deliver the answer.
void Check(MasterControl* master, CheckResult& out) {
  out = {};
  master->CheckInternet([&out](bool isOnline) {
    out.isOnline = isOnline;
    out.at = qm::Time::unscaledTime;
  });
}

}  // namespace

TEST(MasterControl, ASecondServicesObjectDestroysItselfAndTheFirstSurvivesTheSceneSwitch) {
  test::ServicesObject services;
  ASSERT_EQ(MasterControl::Instance, services.master);
  EXPECT_EQ(services.root->scene(), &services.engine.persistentScene()) << "kept across scene loads";

  qm::GameObject* second = qm::GameObject::Create("MasterControl");
  // The reference turns false once the object is destroyed; the raw pointer `second` could not
  // tell.
  qm::ObjectRef<qm::GameObject> secondRef = second;
  second->AddComponent<MasterControl>();
  services.Frame();
  EXPECT_FALSE(secondRef) << "the newcomer is gone";
  EXPECT_EQ(MasterControl::Instance, services.master);

  services.engine.LoadScene("Game", [] { qm::GameObject::Create("Managers"); });
  services.Frame();
  EXPECT_EQ(MasterControl::Instance, services.master);
  EXPECT_EQ(services.engine.activeScene().name, "Game");
}

TEST(MasterControl, OfflineTheCheckAnswersFalseAfterTwoSecondsWithoutAPing) {
  test::ServicesObject services;
  services.Seconds(16);  // the start-up check and the host search are over
  services.recording.network->reachability = qm::Reachability::NotReachable;
  // The start-up search has already sent pings, so the test compares with this count rather than
  // with zero.
  const size_t pingsBefore = services.recording.network->pings.size();
  CheckResult r;
  const float start = qm::Time::unscaledTime;
  Check(services.master, r);
  services.Seconds(1.9f);
  EXPECT_FALSE(r.isOnline.has_value()) << "nothing before 2 s";
  services.Seconds(0.2f);
  ASSERT_TRUE(r.isOnline.has_value());
  EXPECT_FALSE(*r.isOnline);
  EXPECT_NEAR(r.at - start, 2.0f, 0.05f);
  EXPECT_FALSE(services.master->isConnected);
  EXPECT_EQ(services.recording.network->pings.size(), pingsBefore);
  EXPECT_TRUE(services.recording.network->gets.empty());
}

TEST(MasterControl, APingThatNeverAnswersFailsTheCheckAfterFiveSeconds) {
  test::ServicesObject services;
  services.Seconds(16);  // three unanswered pings in the host search
  EXPECT_TRUE(services.master->bestHost.host.empty());
  CheckResult r;
  Check(services.master, r);
  // The check waits 2 s and then gives its ping 5 s, so the answer is due at 7 s. The probes at
  // 6.9 s and 7.1 s enclose that moment.
  services.Seconds(6.9f);
  EXPECT_FALSE(r.isOnline.has_value());
  services.Seconds(0.2f);
  ASSERT_TRUE(r.isOnline.has_value());
  EXPECT_FALSE(*r.isOnline);
  EXPECT_EQ(services.recording.network->pings.back().operation->host(), "127.0.0.1") << "the first host stands in";
  EXPECT_TRUE(services.recording.network->gets.empty());
}

TEST(MasterControl, TheHostSearchKeepsTheFastestAnswer) {
  test::ServicesObject services;
  auto& pings = services.recording.network->pings;
  ASSERT_EQ(pings.size(), 1u) << "one host at a time";
  pings[0].operation->Finish(true, 40, "");
  services.Frame();
  services.Frame();
  ASSERT_EQ(pings.size(), 2u);
  pings[1].operation->Finish(true, 12, "");
  services.Frame();
  services.Frame();
  ASSERT_EQ(pings.size(), 3u);
  // The failed ping reports -1, which is less than 12. The second host must still win, so a
  // failure may not take part in the comparison of times.
  pings[2].operation->Finish(false, -1, "refused");
  services.Seconds(0.1f);
  EXPECT_EQ(services.master->bestHost.host, "127.0.0.2");
}

TEST(MasterControl, WithTheFirstSiteRefusedAndTheSecondServedTheCheckAnswersTrue) {
  qm::test::TestHttpServer server("hello, quillmoor");
  ServiceSettings s = test::LoopbackSettings();
  // Pinging the test server's own port lets the ping succeed, which the check needs before it asks
  // any site.
  s.pingHosts = {{"127.0.0.1", server.port()}};
  const int closed = qm::test::TestHttpServer::ClosedPort();
  s.webAddresses = {"http://127.0.0.1:" + std::to_string(closed) + "/", server.Url("/b"), server.Url("/time")};
  test::ServicesObject services(true, s);
  services.Seconds(7.5f);  // the start-up check has given up on the recording network
  auto network = std::make_shared<LoopbackNetwork>();
  // The explicit pointer type tells Install which service is being replaced. The test keeps its
  // own pointer to read the recorded addresses afterwards.
  qm::Services::Install(std::shared_ptr<qm::INetwork>(network));
  CheckResult r;
  Check(services.master, r);
  const float start = qm::Time::unscaledTime;
  ASSERT_TRUE(RunUntil(services.engine, [&] { return r.isOnline.has_value(); }, 20));
  EXPECT_TRUE(*r.isOnline);
  EXPECT_TRUE(services.master->isConnected);
  ASSERT_GE(network->urls.size(), 2u);
  EXPECT_EQ(network->urls[0], s.webAddresses[0]);
  EXPECT_EQ(network->urls[1], s.webAddresses[1]) << "the second site answered";
  EXPECT_EQ(network->urls.size(), 2u) << "no further attempt";
  EXPECT_LT(r.at - start, 2.0f + 5.0f + 1.0f);
}

TEST(MasterControl, ASiteThatNeverAnswersUsesUpItsAllowanceBeforeTheNextIsAsked) {
  test::ServicesObject services;
  services.Seconds(16);
  auto& net = *services.recording.network;
  net.gets.clear();
  CheckResult r;
  Check(services.master, r);
  // Just past the 2 s wait, so the newest ping in the list belongs to this check and not to the
  // start-up search.
  services.Seconds(2.05f);
  ASSERT_FALSE(net.pings.empty());
  net.pings.back().operation->Finish(true, 5, "");
  services.Frame();
  services.Frame();
  ASSERT_EQ(net.gets.size(), 1u);
  // With the two frames above this makes about 4.83 s since the ping's answer, still inside the 5
  // s. The next 0.3 s carries it to about 5.13 s.
  services.Seconds(4.8f);
  EXPECT_EQ(net.gets.size(), 1u) << "the first site keeps its 5 s";
  services.Seconds(0.3f);
  ASSERT_EQ(net.gets.size(), 2u);
  EXPECT_TRUE(net.gets[0].request->cancelFlag()) << "the abandoned request is stopped";
  // The second site sends one byte and stops: that is an answer.
  net.gets[1].request->ReportBytes(1);
  // The result is marked as failed and still has to count as online: the byte received decides,
  // not the success flag.
  net.gets[1].request->Finish({false, 0, 1, "x", "closed", 0.1});
  services.Frame();
  services.Frame();
  ASSERT_TRUE(r.isOnline.has_value());
  EXPECT_TRUE(*r.isOnline);
}

TEST(MasterControl, WhenNoSiteAnswersTheTimeServiceDecides) {
  test::ServicesObject services;
  services.Seconds(16);
  auto& net = *services.recording.network;
  net.gets.clear();
  CheckResult r;
  Check(services.master, r);
  services.Seconds(2.05f);
  net.pings.back().operation->Finish(true, 5, "");
  // Request `i` must already be out when this is called, so the calls go in ascending order. A
  // failed ASSERT leaves only the lambda, not the test.
  auto refuse = [&](size_t i) {
    ASSERT_GT(net.gets.size(), i);
    net.gets[i].request->Finish({false, 0, 0, "", "refused", 0});
    services.Frame();
    services.Frame();
  };
  services.Frame();
  services.Frame();
  // Three addresses lead to four requests: the first site, the second site twice, then the time
  // service. No answer may be given until the fourth has failed too.
  refuse(0);
  refuse(1);
  refuse(2);
  ASSERT_EQ(net.gets.size(), 4u);
  EXPECT_EQ(net.gets[2].request->url(), net.gets[1].request->url()) << "the second site is asked again";
  EXPECT_EQ(net.gets[3].request->url(), "http://127.0.0.1:1/time");
  EXPECT_FALSE(r.isOnline.has_value());
  refuse(3);
  ASSERT_TRUE(r.isOnline.has_value());
  EXPECT_FALSE(*r.isOnline);
}
