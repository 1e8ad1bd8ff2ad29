/*
 * Logs scheduling and cancelling calls, then applies them to an in-memory schedule.
 */
#include "engine/platform/services/RecordingNotifications.h"

#include "engine/core/Clock.h"

namespace qm {

bool RecordingNotifications::Schedule(const ScheduledNotification& n) {
  calls.push_back("Schedule " + std::to_string(n.id));
  schedule.Put(n);
  return true;
}

void RecordingNotifications::Cancel(int id) {
  calls.push_back("Cancel " + std::to_string(id));
  schedule.Remove(id);
}

void RecordingNotifications::CancelAll() {
  calls.push_back("CancelAll");
  schedule.Clear();
}

std::vector<ScheduledNotification> RecordingNotifications::Pending() {
  // Due entries are dropped only here, and the returned list is ignored; without this step Sorted
  // would still include them.
  schedule.TakeFired(Clock::Now());
  return schedule.Sorted();
}

}  // namespace qm
