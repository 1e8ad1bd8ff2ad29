#include "engine/platform/services/DesktopNotifications.h"
#include "engine/platform/services/DesktopShare.h"
#include "engine/platform/services/DesktopStorePage.h"
#include "engine/platform/services/RecordingNetwork.h"
#include "engine/platform/services/DesktopVibration.h"
#include "engine/platform/services/Services.h"

namespace qm {

void Services::InstallBrowser(const DesktopServiceSettings& settings) {
  // Events go to the page's own event log and, when an upload address is set, out through the
  // browser's fetch. The configuration comes from its file: its fetch waits for the answer,
  // which a page cannot do.
  DesktopAnalyticsSettings analytics = settings.analytics;
  analytics.configUrl.clear();
  if (analytics.eventLogPath.empty()) analytics.eventLogPath = settings.dataDir + "/events.jsonl";
  if (analytics.configCachePath.empty()) analytics.configCachePath = settings.dataDir + "/remote-config.json";
  if (analytics.configFile.empty()) analytics.configFile = settings.dataDir + "/remote-config-local.json";
  auto share = std::make_shared<DesktopShare>();
  // A page cannot open sockets, so the internet check sees no network and the game plays
  // offline (house adverts still show).
  auto network = std::make_shared<RecordingNetwork>();
  network->reachability = Reachability::NotReachable;
  Install(std::static_pointer_cast<IAnalytics>(std::make_shared<DesktopAnalytics>(analytics)));
  Install(std::static_pointer_cast<IAdNetwork>(std::make_shared<HouseAdNetwork>(settings.ads)));
  Install(std::static_pointer_cast<INotifications>(
      std::make_shared<DesktopNotifications>(settings.dataDir + "/notifications.json")));
  Install(std::static_pointer_cast<INetwork>(network));
  Install(std::static_pointer_cast<IVibration>(std::make_shared<DesktopVibration>()));
  Install(std::static_pointer_cast<IShare>(share));
  Install(std::static_pointer_cast<IStorePage>(std::make_shared<DesktopStorePage>(settings.storePageUrlPrefix, share)));
}

}  // namespace qm
