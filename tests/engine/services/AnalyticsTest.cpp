/*
 * Exercises the desktop analytics service through real files and a local HTTP server, and the
 * typed reading of configuration values. Events go to a log file and, when an upload address is
 * set, to the server in batches. Configuration is fetched from a file or an address, takes effect
 * on activation, and is cached for the next start. Callbacks can arrive on another thread, so the
 * tests wait on atomics before they look at results.
 */
#include "engine/platform/services/DesktopAnalytics.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/services/ConfigValues.h"
#include "tests/engine/services/TestHttpServer.h"
#include "tests/engine/services/Wait.h"

namespace qm {
namespace {
namespace fs = std::filesystem;

class Analytics : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable string and
    // not a literal.
    std::string pattern = (fs::temp_directory_path() / "qm-analytics-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    // The logs and cache folders are not created here, so the tests pass only if the service makes
    // them itself. The configuration file sits directly in dir because the tests write it with a
    // plain ofstream.
    settings.eventLogPath = (dir / "logs" / "events.jsonl").string();
    settings.configFile = (dir / "config.json").string();
    settings.configCachePath = (dir / "cache" / "config.json").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  std::vector<nlohmann::json> LogLines() const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(settings.eventLogPath);
    // A line that is not complete JSON makes parse throw, which fails the test, so reading the log
    // also checks its format.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  // Runs FetchConfig and waits for its completion; whether it ran off the calling thread too.
  static bool Fetch(DesktopAnalytics& a, bool* isOffThread = nullptr) {
    // -1 means no answer yet, 0 a failed fetch and 1 a successful one.
    std::atomic<int> result{-1};
    std::atomic<bool> off{false};
    auto caller = std::this_thread::get_id();
    a.FetchConfig([&](bool ok) {
      // The thread check is stored before result, because the waiting thread reads off as soon as
      // result leaves -1.
      off = std::this_thread::get_id() != caller;
      result = ok ? 1 : 0;
    });
    EXPECT_TRUE(test::WaitFor([&] { return result.load() >= 0; }));
    if (isOffThread) *isOffThread = off;
    return result.load() == 1;
  }

  fs::path dir;
  DesktopAnalyticsSettings settings;
};

TEST_F(Analytics, EventsGoToTheLocalLogOneObjectALine) {
  FakeClock clock(DateTime::Make(2026, 12, 23, 14, 40, 10));
  std::string session;
  {
    // The inner scope destroys the service before the log is read, so the lines are not counted
    // while it may still be writing.
    DesktopAnalytics analytics(settings);
    session = analytics.sessionId();
    std::atomic<bool> isAvailable{false};
    analytics.Initialize([&](bool ok) { isAvailable = ok; });
    analytics.LogEvent("LEVEL_0_001");
    clock.AdvanceSeconds(2.5);
    analytics.LogEvent("FINISHLEVEL_001");
    // isAvailable is declared after analytics and so is destroyed first. Waiting here makes sure
    // the callback has run while the flag still exists.
    ASSERT_TRUE(test::WaitFor([&] { return isAvailable.load(); }));
  }
  auto lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "LEVEL_0_001");
  EXPECT_EQ(lines[0]["time"], "2026-12-23T14:40:10.000");
  EXPECT_EQ(lines[1]["event"], "FINISHLEVEL_001");
  // 14:40:10 plus the 2.5 seconds advanced gives 12.500, so the time is taken from the clock when
  // the event is logged, to the millisecond.
  EXPECT_EQ(lines[1]["time"], "2026-12-23T14:40:12.500");
  EXPECT_EQ(lines[0]["session"], session);
  EXPECT_EQ(lines[1]["session"], session);
  EXPECT_FALSE(session.empty());
  DesktopAnalytics next(settings);
  EXPECT_NE(next.sessionId(), session);
}

TEST_F(Analytics, EventsAreUploadedInBatchesAndAFailedBatchIsSentWithTheNext) {
  // The server answers the first upload with 503 and the next with 200, so exactly the first batch
  // has to be sent again.
  test::TestHttpServer server("ok", {503, 200});
  settings.uploadUrl = server.Url("/events");
  settings.uploadBatchSize = 2;
  LogCapture log;
  {
    DesktopAnalytics analytics(settings);
    for (const char* e : {"A", "B", "C", "D", "E"}) analytics.LogEvent(e);
    // Flush is held back until two bodies have arrived, since E is expected in a third body of its
    // own. One event is below the batch size of 2, so it needs the Flush to go out.
    ASSERT_TRUE(test::WaitFor([&] { return server.ReceivedBodies().size() == 2; }));
    analytics.Flush();
    ASSERT_TRUE(test::WaitFor([&] { return server.ReceivedBodies().size() == 3; }));
  }
  // An upload body is a JSON array of event objects; this picks out their names in order.
  auto names = [](const std::string& body) {
    std::vector<std::string> n;
    for (const auto& e : nlohmann::json::parse(body)) n.push_back(e["event"]);
    return n;
  };
  auto bodies = server.ReceivedBodies();
  EXPECT_EQ(names(bodies[0]), (std::vector<std::string>{"A", "B"}));  // answered 503
  EXPECT_EQ(names(bodies[1]), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(names(bodies[2]), (std::vector<std::string>{"E"}));
  EXPECT_TRUE(log.Contains("upload of 2 events failed"));
  // A and B were uploaded twice, but the local log holds each of the five events once.
  EXPECT_EQ(LogLines().size(), 5u);
}

TEST_F(Analytics, FetchedConfigurationWaitsForActivationAndIsCached) {
  std::ofstream(settings.configFile) << R"({"AdSetting_time_reward2": "20", "Max_heart": 7, "ratio": 0.5, "flag": true})";
  {
    DesktopAnalytics analytics(settings);
    bool isOffThread = false;
    ASSERT_TRUE(Fetch(analytics, &isOffThread));
    EXPECT_TRUE(isOffThread);
    EXPECT_EQ(analytics.GetConfigInt("Max_heart", 5), 5);  // not active yet
    EXPECT_TRUE(analytics.ActivateFetched());
    // The first call used up the fetched set, so a second one has nothing new to activate and
    // returns false.
    EXPECT_FALSE(analytics.ActivateFetched());
    EXPECT_EQ(analytics.GetConfigInt("Max_heart", 5), 7);
    EXPECT_EQ(analytics.GetConfigInt("AdSetting_time_reward2", 15), 20);
    EXPECT_EQ(analytics.GetConfigFloat("ratio", 0.0f), 0.5f);
    EXPECT_TRUE(analytics.GetConfigBool("flag", false));
    // A number can be read as text too: the JSON 7 comes back as "7".
    EXPECT_EQ(analytics.GetConfigString("Max_heart", ""), "7");
  }
  // With the source file gone, the 7 read below can come only from the cache, and the next fetch
  // has to fail without disturbing it.
  fs::remove(settings.configFile);
  DesktopAnalytics restarted(settings);
  EXPECT_EQ(restarted.GetConfigInt("Max_heart", 5), 7);  // from the cache, before any fetch
  LogCapture log;
  EXPECT_FALSE(Fetch(restarted));
  EXPECT_FALSE(restarted.ActivateFetched());
  EXPECT_EQ(restarted.GetConfigInt("Max_heart", 5), 7);
}

TEST_F(Analytics, AConfigurationNestedPastAnyStackIsRefusedAndTheCacheKept) {
  std::ofstream(settings.configFile) << R"({"Max_heart": 7})";
  {
    // This first run puts Max_heart 7 in the cache, the value that must survive the refused
    // configuration with its 9.
    DesktopAnalytics analytics(settings);
    ASSERT_TRUE(Fetch(analytics));
    ASSERT_TRUE(analytics.ActivateFetched());
  }
  // Caching a fetched configuration prints it again, and printing recurses once per level.
  std::string deep = R"({"Max_heart": 9, "x": )";
  // Opening and closing brackets match, so the text is well-formed JSON and is refused for its
  // depth, not for its syntax.
  for (int i = 0; i < 100000; ++i) deep += "[";
  for (int i = 0; i < 100000; ++i) deep += "]";
  std::ofstream(settings.configFile, std::ios::trunc) << deep + "}";
  LogCapture log;
  DesktopAnalytics analytics(settings);
  EXPECT_FALSE(Fetch(analytics));
  EXPECT_FALSE(analytics.ActivateFetched());
  EXPECT_EQ(analytics.GetConfigInt("Max_heart", 5), 7);
  EXPECT_TRUE(log.Contains("nested deeper than"));
}

TEST_F(Analytics, ConfigurationFromAnAddress) {
  test::TestHttpServer good(R"({"NewGame": "com.example.other"})");
  test::TestHttpServer bad("<html>not json</html>");
  settings.configUrl = good.Url("/config");
  DesktopAnalytics analytics(settings);
  ASSERT_TRUE(Fetch(analytics));
  analytics.ActivateFetched();
  EXPECT_EQ(analytics.GetConfigString("NewGame", ""), "com.example.other");

  // The second service keeps the same cache path, which is why it still knows NewGame although its
  // own server sends HTML.
  settings.configUrl = bad.Url("/config");
  DesktopAnalytics other(settings);
  LogCapture log;
  EXPECT_FALSE(Fetch(other));
  EXPECT_TRUE(log.Contains("not a JSON object"));
  EXPECT_EQ(other.GetConfigString("NewGame", "none"), "com.example.other");  // the cache of the good fetch
}

// One JSON value and what each of the four getters should make of it. A getter that cannot read
// the value as its kind returns the default passed in.
struct ConfigCase {
  const char* json;
  int wantInt;      // default -1
  float wantFloat;  // default -1
  bool wantBool;    // default false
  const char* wantText;  // default "def"
};

class ConfigValuesByKind : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigValuesByKind, ReadsOrFallsBackToTheDefault) {
  // The case is wrapped into an object under the key k, so 15 becomes {"k": 15}.
  ConfigValues values(nlohmann::json::parse(std::string(R"({"k": )") + GetParam().json + "}"));
  EXPECT_EQ(values.GetInt("k", -1), GetParam().wantInt);
  EXPECT_EQ(values.GetFloat("k", -1.0f), GetParam().wantFloat);
  EXPECT_EQ(values.GetBool("k", false), GetParam().wantBool);
  EXPECT_EQ(values.GetString("k", "def"), GetParam().wantText);
  EXPECT_EQ(values.GetInt("missing", -1), -1);
}

// Text counts as a number only when all of it is one: "15 " and "45,45,50" fall back to -1. The
// number 15 is true as a bool, but of the strings here only "1" is. 99999999999 does not fit a
// 32-bit int, so GetInt falls back while GetFloat and GetBool still read it. Null and arrays give
// the default for every kind.
INSTANTIATE_TEST_SUITE_P(Cases, ConfigValuesByKind,
                         ::testing::Values(ConfigCase{"15", 15, 15.0f, true, "15"},
                                           ConfigCase{R"("15")", 15, 15.0f, false, "15"},
                                           ConfigCase{R"("45,45,50")", -1, -1.0f, false, "45,45,50"},
                                           ConfigCase{R"("2.5")", -1, 2.5f, false, "2.5"},
                                           ConfigCase{"2.5", -1, 2.5f, false, "2.5"},
                                           ConfigCase{R"("15 ")", -1, -1.0f, false, "15 "},
                                           ConfigCase{R"("")", -1, -1.0f, false, ""},
                                           ConfigCase{"true", -1, -1.0f, true, "true"},
                                           ConfigCase{R"("1")", 1, 1.0f, true, "1"},
                                           ConfigCase{"0", 0, 0.0f, false, "0"},
                                           ConfigCase{"99999999999", -1, 99999999999.0f, true, "99999999999"},
                                           ConfigCase{"null", -1, -1.0f, false, "def"},
                                           ConfigCase{"[1]", -1, -1.0f, false, "def"}));

}  // namespace
}  // namespace qm
