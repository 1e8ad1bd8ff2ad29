/*
 * Turns the app going into the background into a batch of scheduled reminders. The pause call
 * cancels the previous batch by id, looks up the texts in the current language, decorates them
 * where the system can draw that, and hands one notification per delay to the platform's
 * notification service. Channel and group ids are copied from ServiceSettings in Start, so Start
 * must have run before the first pause. MasterAdsController raises isAd to hold the batch back.
 */
#include "game/services/LocalNotificationManager.h"

#include <sys/utsname.h>

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/i18n/Localization.h"
#include "engine/platform/services/Services.h"
#include "engine/reflect/Reflect.h"
#include "game/services/ServiceSettings.h"

namespace quill {
QM_FIELDS(LocalNotificationManager, notiTexts)

namespace {
const char* const kDecorations[] = {"\xF0\x9F\x8E\x81", "\xF0\x9F\xA4\xA9", "\xE2\x8F\xB0"};  // 🎁 🤩 ⏰
const char* const kOldReleases[] = {"4.0", "4.1", "4.2", "4.3", "4.4", "5.0", "5.1", "5.2"};
constexpr int kFirstHour = 10;

// When uname fails the description stays empty, which CanShowDecorations accepts, so the
// decorations stay on.
std::string SystemDescription() {
  utsname u{};
  if (uname(&u) != 0) return {};
  return std::string(u.sysname) + " " + u.release;
}

// Relies on Range leaving out its upper bound: index 3 would lie past the three entries.
const char* Decoration() { return kDecorations[qm::Random::Range(0, 3)]; }

std::string RandomName() {
  static const char* hex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id += hex[qm::Random::Range(0, 16)];
  return "Name is " + id;
}
}  // namespace

// The first instance to start wins; a later one returns before it has read any settings.
void LocalNotificationManager::Start() {
  if (Instance) return;
  Instance = this;
  const ServiceSettings& settings = ServiceSettings::Current();
  _channelIdInputField = settings.channelId;
  groupID = settings.groupId;
  if (osDescription.empty()) osDescription = SystemDescription();
}

void LocalNotificationManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void LocalNotificationManager::OnApplicationPause(bool pause) {
  if (pause && !isAd) SetNotification();
}

int LocalNotificationManager::TextCount() const { return std::min(static_cast<int>(notiTexts.size()), MaxTexts); }

bool LocalNotificationManager::CanShowDecorations(const std::string& os) {
  // The release numbers are Android's; a desktop kernel's "5.15" says nothing about emoji.
  if (os.find("Android") == std::string::npos) return true;
  return std::none_of(std::begin(kOldReleases), std::end(kOldReleases),
                      [&os](const char* r) { return os.find(r) != std::string::npos; });
}

void LocalNotificationManager::SetNotification() {
  if (static_cast<int>(notiTexts.size()) > MaxTexts)
    qm::Log::Warn("reminders: only the first " + std::to_string(MaxTexts) + " texts have a delay");
  const int n = TextCount();
  // The ids are the slot numbers 0 to n-1, so leaving the game again replaces the pending
  // reminders instead of adding a second set.
  for (int i = 0; i < n; ++i) Cancel(i);
  const std::string title = ServiceSettings::Current().productName;
  qm::Localization& texts = qm::Localization::Default();
  const bool isDecorated = CanShowDecorations(osDescription);
  std::vector<std::string> messages;
  for (int i = 0; i < n; ++i) {
    const std::string text = texts.Get(notiTexts[static_cast<size_t>(i)]);
    messages.push_back(isDecorated ? std::string(Decoration()) + text + Decoration() : text);
  }
  // Text i is not tied to delay i: each slot draws from all n messages, so one text may come up
  // twice and another not at all.
  for (int i = 0; i < n; ++i) Set(i, Delays[i], title, messages[static_cast<size_t>(qm::Random::Range(0, n))], i);
}

qm::DateTime LocalNotificationManager::FireTime(qm::DateTime now, int delayMinutes) {
  qm::DateTime t = now.AddMinutes(delayMinutes);
  // Leaving at 23:30 with a delay of 120 gives 01:30; (10 - 1) * 60 = 540 minutes more makes it
  // 10:30 the same day.
  if (t.Hour() < kFirstHour) t = t.AddMinutes((kFirstHour - t.Hour()) * 60);
  return t;
}

void LocalNotificationManager::Set(int id, int delayMinutes, const std::string& title, const std::string& message, int type) {
  const qm::DateTime fireTime = FireTime(qm::Clock::Now(), delayMinutes);
  // Both fields must be set before Build, which copies them into the notification's extras.
  _notificationId = id;
  notificationType = type;
  qm::ScheduledNotification n = Build(title, message);
  n.id = id;
  n.fireTime = fireTime;
  qm::Services::Notifications().Schedule(n);
}

qm::ScheduledNotification LocalNotificationManager::Build(const std::string& title, const std::string& message) {
  qm::INotifications& service = qm::Services::Notifications();
  service.RegisterGroup({groupID, RandomName()});
  qm::NotificationChannel channel;
  channel.id = _channelIdInputField;
  channel.groupId = groupID;
  channel.name = RandomName();
  channel.description = "notification channel";
  channel.importance = 5;
  service.RegisterChannel(channel);
  _lastChannelId = channel.id;
  _lastGroupId = groupID;
  qm::ScheduledNotification n;
  n.title = title;
  n.text = message;
  n.extras[ParamKeyId] = std::to_string(_notificationId);
  n.extras[ParamKeyDate] = std::to_string(notificationType);
  n.channelId = _lastChannelId;
  n.groupId = _lastGroupId;
  return n;
}

void LocalNotificationManager::Cancel(int id) { qm::Services::Notifications().Cancel(id); }

}  // namespace quill
