/*
 * Keeps one shared pointer per platform service in a single process-wide registry and hands out
 * references to what it holds. An accessor that finds its slot empty fills it with a recording
 * implementation first, so callers always get a usable object. Each Install overload replaces one
 * slot, while InstallRecording and Reset replace the whole registry. A reference stays good only
 * while the registry, or another owner, keeps that object alive.
 */
#include "engine/platform/services/Services.h"

#include "engine/core/Log.h"
#include "engine/platform/services/RecordingAdNetwork.h"
#include "engine/platform/services/RecordingAnalytics.h"
#include "engine/platform/services/RecordingNetwork.h"
#include "engine/platform/services/RecordingNotifications.h"
#include "engine/platform/services/RecordingShare.h"
#include "engine/platform/services/RecordingStorePage.h"
#include "engine/platform/services/RecordingVibration.h"

namespace qm {
namespace {

struct Registry {
  std::shared_ptr<IAnalytics> analytics;
  std::shared_ptr<IAdNetwork> ads;
  std::shared_ptr<INotifications> notifications;
  std::shared_ptr<INetwork> network;
  std::shared_ptr<IVibration> vibration;
  std::shared_ptr<IShare> share;
  std::shared_ptr<IStorePage> storePage;
};

Registry& Current() {
  static Registry registry;
  return registry;
}

// Callers name Fake and the compiler deduces Interface from the slot. The slot is taken by
// reference so that the fake made here stays installed: the warning is logged once, and again only
// if the slot is emptied later.
template <class Fake, class Interface> Interface& Get(std::shared_ptr<Interface>& slot, const char* name) {
  if (!slot) {
    Log::Warn(std::string("services: no ") + name + " installed; using a recording one");
    slot = std::make_shared<Fake>();
  }
  return *slot;
}

}  // namespace

IAnalytics& Services::Analytics() { return Get<RecordingAnalytics>(Current().analytics, "analytics"); }
IAdNetwork& Services::Ads() { return Get<RecordingAdNetwork>(Current().ads, "ad network"); }
INotifications& Services::Notifications() {
  return Get<RecordingNotifications>(Current().notifications, "notifications");
}
INetwork& Services::Network() { return Get<RecordingNetwork>(Current().network, "network"); }
IVibration& Services::Vibration() { return Get<RecordingVibration>(Current().vibration, "vibration"); }
IShare& Services::Share() { return Get<RecordingShare>(Current().share, "share"); }
IStorePage& Services::StorePage() { return Get<RecordingStorePage>(Current().storePage, "store page"); }

// The argument's interface type picks the overload and so the slot. A null pointer empties it, and
// the next access falls back to a recording service.
void Services::Install(std::shared_ptr<IAnalytics> s) { Current().analytics = std::move(s); }
void Services::Install(std::shared_ptr<IAdNetwork> s) { Current().ads = std::move(s); }
void Services::Install(std::shared_ptr<INotifications> s) { Current().notifications = std::move(s); }
void Services::Install(std::shared_ptr<INetwork> s) { Current().network = std::move(s); }
void Services::Install(std::shared_ptr<IVibration> s) { Current().vibration = std::move(s); }
void Services::Install(std::shared_ptr<IShare> s) { Current().share = std::move(s); }
void Services::Install(std::shared_ptr<IStorePage> s) { Current().storePage = std::move(s); }

RecordingServices Services::InstallRecording() {
  RecordingServices fakes{std::make_shared<RecordingAnalytics>(),     std::make_shared<RecordingAdNetwork>(),
                          std::make_shared<RecordingNotifications>(), std::make_shared<RecordingNetwork>(),
                          std::make_shared<RecordingVibration>(),     std::make_shared<RecordingShare>(),
                          std::make_shared<RecordingStorePage>()};
  // Registry and caller share the same objects, so what the game does shows up in the returned
  // set, which stays readable even after Reset.
  Current() = Registry{fakes.analytics, fakes.ads,   fakes.notifications, fakes.network,
                       fakes.vibration, fakes.share, fakes.storePage};
  return fakes;
}

// Assigning an empty registry releases the services in field order; one that a caller still shares
// lives on.
void Services::Reset() { Current() = Registry{}; }

}  // namespace qm
