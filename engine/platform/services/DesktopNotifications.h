#pragma once
#include <string>

#include "engine/platform/services/INotifications.h"
#include "engine/platform/services/NotificationSchedule.h"

namespace qm {

// Local notifications on desktop: the schedule lives in a JSON file in the data folder (written
// whole on each change, through a temporary file), and a notification whose time has come is
// "delivered" as a log line the next time the schedule is read.
class DesktopNotifications : public INotifications {
 public:
  explicit DesktopNotifications(std::string scheduleFile);

  void RegisterGroup(const NotificationGroup& group) override;
  void RegisterChannel(const NotificationChannel& channel) override;
  bool Schedule(const ScheduledNotification& notification) override;
  void Cancel(int id) override;
  void CancelAll() override;
  std::vector<ScheduledNotification> Pending() override;

 private:
  void DeliverFired();
  bool Save();

  std::string path;
  NotificationSchedule schedule;
};

}  // namespace qm
