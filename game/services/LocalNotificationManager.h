#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"

namespace qm {
struct ScheduledNotification;
}

namespace quill {

// When the player leaves the game, schedules reminders from two hours to four weeks ahead,
// each with one of the authored texts, none before 10 o'clock. Nothing is scheduled while an
// interstitial is requested or up (the ad rules set `isAd`), since leaving then is the
// advert's doing, not the player's.
class LocalNotificationManager : public qm::Component {
 public:
  static inline LocalNotificationManager* Instance = nullptr;
  static constexpr const char* ParamKeyId = "ParamKeyId";
  static constexpr const char* ParamKeyDate = "ParamKeyDate";
  // Minutes after leaving, one per text: 2 hours, 1, 3, 5, 7, 14, 21 and 28 days.
  static constexpr int Delays[] = {120, 1440, 4320, 7200, 10080, 20160, 30240, 40320};
  static constexpr int MaxTexts = 8;

  std::vector<std::string> notiTexts;  // language key paths of the reminder texts, at most 8
  bool isAd = false;
  std::string _channelIdInputField;
  std::string groupID;
  int _notificationId = 0;
  int notificationType = 0;
  std::string _lastChannelId, _lastGroupId;
  // The device's operating-system description; old Android releases get the texts without
  // the decorations, which they cannot draw.
  std::string osDescription;

  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool pause) override;

  void SetNotification();
  void Set(int id, int delayMinutes, const std::string& title, const std::string& message, int type);
  void Cancel(int id);

  // Now + the delay, moved on to 10 o'clock (same minutes) when it would fall from 0 to 9.
  static qm::DateTime FireTime(qm::DateTime now, int delayMinutes);
  static bool CanShowDecorations(const std::string& osDescription);

 private:
  qm::ScheduledNotification Build(const std::string& title, const std::string& message);
  int TextCount() const;
};

}  // namespace quill
