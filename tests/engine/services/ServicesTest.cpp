/*
 * Tests the registry through which the game reaches its platform services, and the address rules
 * of the store page and share services. The registry is filled either with recording fakes, whose
 * call lists the tests read, or with the desktop set, which works on files in a data folder. A
 * service asked for before either install is created as a recording one. Web and store addresses
 * are checked before they are opened.
 */
#include "engine/platform/services/Services.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/services/DesktopShare.h"
#include "engine/platform/services/DesktopStorePage.h"
#include "engine/platform/services/RecordingAdNetwork.h"
#include "engine/platform/services/RecordingAnalytics.h"
#include "engine/platform/services/RecordingNotifications.h"
#include "engine/platform/services/RecordingShare.h"
#include "engine/platform/services/RecordingStorePage.h"
#include "engine/platform/services/RecordingVibration.h"
#include "engine/platform/services/WebUrl.h"
#include "tests/engine/services/Wait.h"

namespace qm {
namespace {
namespace fs = std::filesystem;

class ServicesRegistry : public ::testing::Test {
 protected:
  // The registry is shared by the whole process, so without the reset one test's services would
  // still be installed in the next.
  void TearDown() override { Services::Reset(); }
};

TEST_F(ServicesRegistry, TheGameReachesTheInstalledFakes) {
  // The returned struct points at the same objects that the registry hands out, so calls made
  // through Services can be read back from fakes.
  RecordingServices fakes = Services::InstallRecording();
  Services::Analytics().LogEvent("SKIP_004");
  Services::Vibration().Vibrate(40);
  Services::StorePage().Open("com.example.other");
  Services::Ads().Load(AdFormat::Rewarded);
  EXPECT_EQ(fakes.analytics->events, (std::vector<std::string>{"SKIP_004"}));
  EXPECT_EQ(fakes.vibration->vibrations, (std::vector<int>{40}));
  EXPECT_EQ(fakes.storePage->openedPages, (std::vector<std::string>{"com.example.other"}));
  EXPECT_EQ(fakes.ads->calls, (std::vector<std::string>{"Load Rewarded"}));
  EXPECT_EQ(&Services::Notifications(), fakes.notifications.get());
}

TEST_F(ServicesRegistry, AServiceAskedForBeforeInstallIsARecordingOne) {
  LogCapture log;
  IAnalytics& a = Services::Analytics();
  EXPECT_NE(dynamic_cast<RecordingAnalytics*>(&a), nullptr);
  EXPECT_TRUE(log.Contains("no analytics installed"));
  EXPECT_EQ(&Services::Analytics(), &a);
}

TEST_F(ServicesRegistry, TheDesktopSetKeepsItsFilesInTheDataFolder) {
  std::string pattern = (fs::temp_directory_path() / "qm-services-XXXXXX").string();
  fs::path dir = mkdtemp(pattern.data());
  DesktopServiceSettings settings;
  settings.dataDir = dir.string();
  settings.storePageUrlPrefix = "https://store.example/app?id=";
  Services::InstallDesktop(settings);
  // A date in 2099 keeps the notification in the future for the real clock, which this test does
  // not replace.
  Services::Notifications().Schedule({1, "t", "x", DateTime::Make(2099, 1, 1), {}, "", ""});
  Services::Analytics().LogEvent("ADS_INTERSTITIAL");
  LogCapture log;
  Services::Vibration().Vibrate(0);  // nothing to do, nothing logged
  // The & would add a second parameter to the address, so the id is refused and nothing is opened.
  EXPECT_FALSE(Services::StorePage().Open("com.example.game&x=1"));
  EXPECT_TRUE(log.Contains("no page for"));
  Services::Reset();  // stops the analytics thread after it wrote what it had
  EXPECT_TRUE(fs::exists(dir / "notifications.json"));
  EXPECT_TRUE(fs::exists(dir / "events.jsonl"));
  fs::remove_all(dir);
}

TEST(WebUrl, OnlyWebAddressesPass) {
  const std::pair<const char*, bool> cases[] = {
      {"https://example.com/a?b=c", true}, {"http://127.0.0.1:8080/", true}, {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},      {"https://", false},              {"https:///path", false},
      {"https://a b.com", false},          {"HTTPS://example.com", false},   {"https://x.com/\n", false},
      {"", false},
  };
  for (const auto& [url, want] : cases) EXPECT_EQ(WebUrl::IsWebUrl(url), want) << url;
}

TEST(StorePage, ThePageAddressTakesOnlyAPackageId) {
  const std::string prefix = "https://store.example/details?id=";
  // Letters, digits, dots and underscores pass. Characters with a meaning in an address, such as &
  // and /, and spaces give no address at all; the id is not escaped or trimmed to fit.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"com.quillmoor.game", prefix + "com.quillmoor.game"},
      {"com.example_2.game", prefix + "com.example_2.game"},
      {"", std::nullopt},
      {"com.x&hl=fr", std::nullopt},
      {"../../admin", std::nullopt},
      {"com.x game", std::nullopt},
  };
  for (const auto& [id, want] : cases) EXPECT_EQ(DesktopStorePage::PageUrl(prefix, id), want) << id;
  // Without a configured prefix there is no store page, even for a well-formed id.
  EXPECT_EQ(DesktopStorePage::PageUrl("", "com.x"), std::nullopt);
}

TEST(StorePage, TheDesktopPageOpensThroughTheShareOpener) {
  // The recording share takes the place of the real opener, so the test sees the finished address,
  // prefix plus id, and no browser starts.
  auto share = std::make_shared<RecordingShare>();
  DesktopStorePage page("https://store.example/details?id=", share);
  EXPECT_TRUE(page.Open("com.quillmoor.game"));
  EXPECT_EQ(share->openedUrls, (std::vector<std::string>{"https://store.example/details?id=com.quillmoor.game"}));
}

TEST(DesktopShare, RefusesAddressesThatAreNotWebPages) {
  DesktopShare share;
  LogCapture log;
  EXPECT_FALSE(share.OpenUrl("file:///etc/passwd"));
  // This has no http or https scheme, so it is turned down as an address just like the file path
  // above.
  EXPECT_FALSE(share.OpenUrl("xdg-open; rm -rf /"));
  EXPECT_TRUE(log.Contains("refusing to open"));
}

}  // namespace
}  // namespace qm
