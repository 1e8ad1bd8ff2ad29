#pragma once
#include <string>
#include <vector>

#include "engine/platform/services/INotifications.h"
#include "engine/platform/services/NotificationSchedule.h"

namespace qm {

// Notifications for tests: the same schedule as the desktop service, in memory, plus a record
// of the calls ("Schedule 3", "Cancel 3", "CancelAll").
class RecordingNotifications : public INotifications {
 public:
  void RegisterGroup(const NotificationGroup& group) override { schedule.RegisterGroup(group); }
  void RegisterChannel(const NotificationChannel& channel) override { schedule.RegisterChannel(channel); }
  bool Schedule(const ScheduledNotification& n) override;
  void Cancel(int id) override;
  void CancelAll() override;
  std::vector<ScheduledNotification> Pending() override;

  std::vector<std::string> calls;

 private:
  NotificationSchedule schedule;
};

}  // namespace qm
