#pragma once
#include <memory>
#include <string>

#include "engine/platform/services/DesktopAnalytics.h"
#include "engine/platform/services/HouseAdNetwork.h"
#include "engine/platform/services/IAdNetwork.h"
#include "engine/platform/services/IAnalytics.h"
#include "engine/platform/services/INetwork.h"
#include "engine/platform/services/INotifications.h"
#include "engine/platform/services/IShare.h"
#include "engine/platform/services/IStorePage.h"
#include "engine/platform/services/IVibration.h"

namespace qm {

class RecordingAdNetwork;
class RecordingAnalytics;
class RecordingNetwork;
class RecordingNotifications;
class RecordingShare;
class RecordingStorePage;
class RecordingVibration;

struct DesktopServiceSettings {
  std::string dataDir;                  // the event log, configuration cache and schedule go here
  DesktopAnalyticsSettings analytics;   // paths left empty are placed in dataDir
  HouseAdSettings ads;
  std::string storePageUrlPrefix;       // the package id is appended
};

// The fakes InstallRecording put in place, for the test to inspect and drive.
struct RecordingServices {
  std::shared_ptr<RecordingAnalytics> analytics;
  std::shared_ptr<RecordingAdNetwork> ads;
  std::shared_ptr<RecordingNotifications> notifications;
  std::shared_ptr<RecordingNetwork> network;
  std::shared_ptr<RecordingVibration> vibration;
  std::shared_ptr<RecordingShare> share;
  std::shared_ptr<RecordingStorePage> storePage;
};

// The one place the game gets its platform services from. The app installs the desktop (or,
// later, Android) set at start-up; tests and headless runs install the recording set. A service
// asked for before any was installed is a recording one, with a log line. Main thread only;
// replace services only while nothing holds a reference from an accessor.
class Services {
 public:
  static IAnalytics& Analytics();
  static IAdNetwork& Ads();
  static INotifications& Notifications();
  static INetwork& Network();
  static IVibration& Vibration();
  static IShare& Share();
  static IStorePage& StorePage();

  static void Install(std::shared_ptr<IAnalytics> service);
  static void Install(std::shared_ptr<IAdNetwork> service);
  static void Install(std::shared_ptr<INotifications> service);
  static void Install(std::shared_ptr<INetwork> service);
  static void Install(std::shared_ptr<IVibration> service);
  static void Install(std::shared_ptr<IShare> service);
  static void Install(std::shared_ptr<IStorePage> service);

  static void InstallDesktop(const DesktopServiceSettings& settings);
  // The browser page's set: the desktop services that need no thread of their own (their
  // workers run on the main loop there) and no sockets; the network reports itself offline.
  static void InstallBrowser(const DesktopServiceSettings& settings);
  static RecordingServices InstallRecording();
  // Drops every service (stopping their threads).
  static void Reset();
};

}  // namespace qm
