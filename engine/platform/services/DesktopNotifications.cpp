/*
 * Keeps a notification schedule in memory and mirrors it to a JSON file. The file is read once at
 * construction, and changes are saved back in full. Nothing runs on a timer: due notifications are
 * logged only when something is scheduled or the pending list is asked for.
 */
#include "engine/platform/services/DesktopNotifications.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace qm {
namespace fs = std::filesystem;

DesktopNotifications::DesktopNotifications(std::string scheduleFile) : path(std::move(scheduleFile)) {
  std::ifstream in(path, std::ios::binary);
  // A missing file is normal on a first run and leaves the schedule empty without a warning.
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  if (!schedule.FromJson(text.str()))
    Log::Warn("notifications: " + path + " is not a schedule; starting with none");
}

void DesktopNotifications::DeliverFired() {
  auto fired = schedule.TakeFired(Clock::Now());
  for (const auto& n : fired) Log::Info("notification " + std::to_string(n.id) + " delivered: " + n.title);
  // The file is rewritten only when something fired, so a read with nothing due costs no write.
  if (!fired.empty()) Save();
}

bool DesktopNotifications::Save() {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << schedule.ToJson();
    if (!out.flush()) {
      Log::Error("notifications: cannot write " + temp);
      return false;
    }
  }
  // The stream was closed at the end of the block above, so the complete text is on its final name
  // after this step.
  fs::rename(temp, path, ec);
  if (ec) Log::Error("notifications: cannot replace " + path + ": " + ec.message());
  return !ec;
}

void DesktopNotifications::RegisterGroup(const NotificationGroup& group) {
  schedule.RegisterGroup(group);
  Save();
}

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
  schedule.RegisterChannel(channel);
  Save();
}

bool DesktopNotifications::Schedule(const ScheduledNotification& n) {
  // An unknown channel only earns a warning; the notification is scheduled all the same.
  if (!n.channelId.empty() && !schedule.HasChannel(n.channelId))
    Log::Warn("notifications: " + std::to_string(n.id) + " uses unregistered channel " + n.channelId);
  // Runs before the new entry goes in, so even one whose time has already passed waits for the
  // next read.
  DeliverFired();
  schedule.Put(n);
  return Save();
}

void DesktopNotifications::Cancel(int id) {
  if (schedule.Remove(id)) Save();
}

void DesktopNotifications::CancelAll() {
  schedule.Clear();
  Save();
}

std::vector<ScheduledNotification> DesktopNotifications::Pending() {
  DeliverFired();
  return schedule.Sorted();
}

}  // namespace qm
