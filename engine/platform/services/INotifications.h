#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"

namespace qm {

struct NotificationGroup {
  std::string id;
  std::string name;
};

struct NotificationChannel {
  std::string id;
  std::string groupId;
  std::string name;
  std::string description;
  int importance = 3;  // 0 (none) .. 5 (highest)
};

struct ScheduledNotification {
  int id = 0;  // scheduling the same id again replaces it
  std::string title;
  std::string text;
  DateTime fireTime;  // local wall time
  std::map<std::string, std::string> extras;
  std::string channelId;
  std::string groupId;

  bool operator==(const ScheduledNotification&) const = default;
};

// Local notifications the device shows at a set time, also when the game is not running.
// Main thread only. Pending() lists what has not fired yet, soonest first.
class INotifications {
 public:
  virtual ~INotifications() = default;
  virtual void RegisterGroup(const NotificationGroup& group) = 0;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual bool Schedule(const ScheduledNotification& notification) = 0;
  virtual void Cancel(int id) = 0;
  virtual void CancelAll() = 0;
  virtual std::vector<ScheduledNotification> Pending() = 0;
};

}  // namespace qm
