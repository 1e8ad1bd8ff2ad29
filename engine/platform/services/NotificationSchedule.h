#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/platform/services/INotifications.h"

namespace qm {

// Groups, channels and scheduled notifications by id, kept in memory and, for desktop, in a
// JSON file. Shared by the desktop service and the test fake so both behave alike.
class NotificationSchedule {
 public:
  void RegisterGroup(const NotificationGroup& group) { groups[group.id] = group; }
  void RegisterChannel(const NotificationChannel& channel) { channels[channel.id] = channel; }
  void Put(const ScheduledNotification& n) { notifications[n.id] = n; }
  bool Remove(int id) { return notifications.erase(id) > 0; }
  void Clear() { notifications.clear(); }
  // Removes and returns those whose fire time is at or before `now`.
  std::vector<ScheduledNotification> TakeFired(DateTime now);
  std::vector<ScheduledNotification> Sorted() const;
  bool HasChannel(const std::string& id) const { return channels.count(id) > 0; }

  std::string ToJson() const;
  // False (and an empty schedule) when the text is not a schedule.
  bool FromJson(const std::string& text);

 private:
  std::map<std::string, NotificationGroup> groups;
  std::map<std::string, NotificationChannel> channels;
  std::map<int, ScheduledNotification> notifications;
};

}  // namespace qm
