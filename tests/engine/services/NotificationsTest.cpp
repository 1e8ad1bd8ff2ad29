/*
 * Checks that scheduled notifications survive in a file, come back in order of time, and leave the
 * schedule once they are due. A fake clock decides what is due, so no test has to wait. A second
 * DesktopNotifications opened on the same file shows what was really saved, and the recording fake
 * is held to the same behaviour in memory.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/services/DesktopNotifications.h"
#include "engine/platform/services/RecordingNotifications.h"

namespace qm {
namespace {
namespace fs = std::filesystem;

class Notifications : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qm-notify-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    // The data folder does not exist yet; the service has to create it before its first save.
    file = (dir / "data" / "notifications.json").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  // The due time is counted from the fake clock, so two calls with the same arguments give equal
  // notifications as long as the clock has not moved. The comparisons with Reminder(0, 24) rely on
  // this.
  ScheduledNotification Reminder(int id, double hoursAhead) const {
    return {id,
            "Quillmoor",
            "🎁 The princess is waiting ⏰",
            clock.Get().AddHours(hoursAhead),
            {{"ParamKeyId", std::to_string(id)}, {"ParamKeyDate", std::to_string(id)}},
            "NotiChannelIDQuillmoor",
            "IDGroupQuillmoor"};
  }

  FakeClock clock{DateTime::Make(2026, 12, 23, 12, 30)};
  fs::path dir;
  std::string file;
};

TEST_F(Notifications, TheScheduleFileRoundTripsAndCancelsById) {
  {
    DesktopNotifications n(file);
    n.RegisterGroup({"IDGroupQuillmoor", "Name is 1"});
    n.RegisterChannel({"NotiChannelIDQuillmoor", "IDGroupQuillmoor", "Name is 2", "notification channel", 5});
    EXPECT_TRUE(n.Schedule(Reminder(0, 24)));
    EXPECT_TRUE(n.Schedule(Reminder(1, 2)));
    EXPECT_TRUE(n.Schedule(Reminder(2, 72)));
    n.Cancel(1);
    n.Cancel(42);  // unknown ids are ignored
  }
  DesktopNotifications reopened(file);
  auto pending = reopened.Pending();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0], Reminder(0, 24));  // soonest first, every field kept
  EXPECT_EQ(pending[1], Reminder(2, 72));
  reopened.CancelAll();
  EXPECT_TRUE(DesktopNotifications(file).Pending().empty());
}

TEST_F(Notifications, SchedulingAnIdAgainReplacesIt) {
  DesktopNotifications n(file);
  n.Schedule(Reminder(3, 2));
  ScheduledNotification later = Reminder(3, 48);
  later.text = "Come back";
  n.Schedule(later);
  // n is still open here, so the change must already have been written by Schedule and not only on
  // destruction.
  auto pending = DesktopNotifications(file).Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0], later);
}

TEST_F(Notifications, ANotificationWhoseTimeHasComeIsNoLongerPending) {
  DesktopNotifications n(file);
  n.Schedule(Reminder(0, 2));
  n.Schedule(Reminder(1, 24));
  // 180 minutes pass the reminder due in 2 hours and leave the one due in 24.
  clock.AdvanceMinutes(180);
  LogCapture log;
  // Asking for the pending list is what notices the due notification, drops it and logs its
  // delivery.
  auto pending = n.Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].id, 1);
  EXPECT_TRUE(log.Contains("notification 0 delivered: Quillmoor"));
  EXPECT_EQ(DesktopNotifications(file).Pending().size(), 1u);
}

TEST_F(Notifications, ADamagedScheduleStartsEmptyAndIsRewritten) {
  fs::create_directories(fs::path(file).parent_path());
  // Valid JSON of the wrong shape: the id is text where a number is expected.
  std::ofstream(file) << R"({"notifications": [{"id": "zero"}]})";
  LogCapture log;
  DesktopNotifications n(file);
  EXPECT_TRUE(log.Contains("is not a schedule"));
  EXPECT_TRUE(n.Pending().empty());
  n.Schedule(Reminder(5, 1));
  EXPECT_EQ(DesktopNotifications(file).Pending().size(), 1u);
}

TEST_F(Notifications, TheRecordingFakeKeepsTheSameScheduleInMemory) {
  RecordingNotifications n;
  n.Schedule(Reminder(0, 2));
  n.Schedule(Reminder(1, 1));
  n.Cancel(0);
  auto pending = n.Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].id, 1);
  n.CancelAll();
  EXPECT_TRUE(n.Pending().empty());
  // Pending was called twice but leaves no entry; the list records only calls that change the
  // schedule.
  EXPECT_EQ(n.calls, (std::vector<std::string>{"Schedule 0", "Schedule 1", "Cancel 0", "CancelAll"}));
}

}  // namespace
}  // namespace qm
