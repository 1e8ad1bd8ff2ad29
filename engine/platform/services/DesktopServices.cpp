/*
 * Builds the desktop version of each service and installs it in the registry. Paths the caller
 * left empty are first filled in under the data folder, on a copy of the settings, so the caller's
 * object stays unchanged.
 */
#include "engine/platform/services/DesktopNetwork.h"
#include "engine/platform/services/DesktopNotifications.h"
#include "engine/platform/services/DesktopShare.h"
#include "engine/platform/services/DesktopStorePage.h"
#include "engine/platform/services/DesktopVibration.h"
#include "engine/platform/services/Services.h"

namespace qm {
namespace {
// An empty path with the folder "data" and the name "events.jsonl" gives "data/events.jsonl"; a
// path that was set is returned untouched and is not placed under the folder.
std::string InDir(const std::string& path, const std::string& dir, const char* name) {
  return path.empty() ? dir + "/" + name : path;
}
}  // namespace

void Services::InstallDesktop(const DesktopServiceSettings& settings) {
  DesktopAnalyticsSettings analytics = settings.analytics;
  analytics.eventLogPath = InDir(analytics.eventLogPath, settings.dataDir, "events.jsonl");
  analytics.configCachePath = InDir(analytics.configCachePath, settings.dataDir, "remote-config.json");
  analytics.configFile = InDir(analytics.configFile, settings.dataDir, "remote-config-local.json");
  // Made ahead of the others because the store page opens its addresses through this same
  // instance.
  auto share = std::make_shared<DesktopShare>();
  Install(std::static_pointer_cast<IAnalytics>(std::make_shared<DesktopAnalytics>(analytics)));
  Install(std::static_pointer_cast<IAdNetwork>(std::make_shared<HouseAdNetwork>(settings.ads)));
  Install(std::static_pointer_cast<INotifications>(
      std::make_shared<DesktopNotifications>(settings.dataDir + "/notifications.json")));
  Install(std::static_pointer_cast<INetwork>(std::make_shared<DesktopNetwork>()));
  Install(std::static_pointer_cast<IVibration>(std::make_shared<DesktopVibration>()));
  Install(std::static_pointer_cast<IShare>(share));
  Install(std::static_pointer_cast<IStorePage>(std::make_shared<DesktopStorePage>(settings.storePageUrlPrefix, share)));
}

}  // namespace qm
