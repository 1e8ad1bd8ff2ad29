/*
 * Pauses the engine as if the player had left the game and checks which local notifications that
 * schedules. Each test sets the reminder texts, and where needed the clock or the system
 * description, so that fire times and texts can be worked out exactly. Pending() shows what is
 * still scheduled, while the recorded calls also show cancellations and their order. The ads
 * matter here as well, because an open interstitial keeps a pause from scheduling anything.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "game/progress/PrefInfo.h"

using namespace quill;

namespace {

// The time of leaving and the expected time of the first reminder, with the day given as an offset
// from the day of leaving.
struct Leaving {
  int hour, minute;
  int firstHour, firstMinute, firstDayOffset;
};

class ReminderTimes : public ::testing::TestWithParam<Leaving> {};

std::vector<qm::ScheduledNotification> Pending() { return qm::Services::Notifications().Pending(); }

}  // namespace

TEST_P(ReminderTimes, TheFirstReminderNeverFiresBeforeTen) {
  const Leaving l = GetParam();
  test::ServicesObject s;
  // One text yields one notification, so only the first delay is in play.
  s.reminders->notiTexts = {"/Reminder/Text1"};
  const qm::DateTime leftAt = qm::DateTime::Make(2026, 3, 2, l.hour, l.minute);
  s.clock.Set(leftAt);
  s.engine.SendApplicationPause(true);
  auto pending = Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].fireTime, qm::DateTime::Make(2026, 3, 2 + l.firstDayOffset, l.firstHour, l.firstMinute));
}

// The first delay is two hours, and a result before ten has its hour raised to ten with the
// minutes kept. Leaving at 1:25 gives 3:25 and so 10:25; 7:59 gives 9:59 and so 10:59; 8:00 gives
// exactly 10:00 and stays. Leaving at 23:00 gives 1:00 on the next day and so 10:00 there, while
// 21:59 still ends at 23:59 on the same day.
INSTANTIATE_TEST_SUITE_P(Evenings, ReminderTimes,
                         ::testing::Values(Leaving{23, 0, 10, 0, 1}, Leaving{12, 30, 14, 30, 0}, Leaving{1, 25, 10, 25, 0},
                                           Leaving{7, 59, 10, 59, 0}, Leaving{8, 0, 10, 0, 0}, Leaving{21, 59, 23, 59, 0}));

TEST(Reminders, LeavingDuringAnInterstitialSchedulesNothingAndComingBackSchedulesNothing) {
  test::ServicesObject s;
  s.reminders->notiTexts = {"/Reminder/Text1", "/Reminder/Text2"};
  PrefInfo::SetTotalUnlockedLevel(4, 0);
  s.master->countGame = 3;
  ASSERT_TRUE(s.master->ShowInterstitialAd());
  // The interstitial is still open at this point, since nothing has reported its end.
  s.engine.SendApplicationPause(true);
  EXPECT_TRUE(Pending().empty());
  s.engine.SendApplicationPause(false);
  EXPECT_TRUE(Pending().empty());
  // An empty pending list would also result from scheduling and then cancelling; the empty call
  // list rules that out.
  EXPECT_TRUE(s.recording.notifications->calls.empty());
}

TEST(Reminders, ARefusedInterstitialDoesNotBlockThemAndAnEndedOneLiftsTheBlock) {
  test::ServicesObject s;
  s.reminders->notiTexts = {"/Reminder/Text1"};
  PrefInfo::SetTotalUnlockedLevel(1, 0);
  EXPECT_FALSE(s.master->ShowInterstitialAd()) << "a new player gets no interstitial";
  s.engine.SendApplicationPause(true);
  EXPECT_EQ(Pending().size(), 1u);
  PrefInfo::SetTotalUnlockedLevel(4, 0);
  s.master->countGame = 3;
  ASSERT_TRUE(s.master->ShowInterstitialAd());
  s.ads->InterstitialCallback(false);
  // The first pause left a reminder pending, so Pending() could not show whether the next pause
  // schedules. Only fresh calls can.
  s.recording.notifications->calls.clear();
  s.engine.SendApplicationPause(true);
  EXPECT_FALSE(s.recording.notifications->calls.empty());
}

TEST(Reminders, LeavingTwiceCancelsTheFirstSeriesBeforeTheSecond) {
  test::ServicesObject s;
  s.reminders->notiTexts = {"/Reminder/Text1", "/Reminder/Text2", "/Reminder/Text3"};
  s.engine.SendApplicationPause(true);
  // Moving the clock sets the two series apart: the first would fire 120 minutes after the morning
  // time, the second 150 minutes after it.
  s.clock.AdvanceMinutes(30);
  s.recording.notifications->calls.clear();
  s.engine.SendApplicationPause(true);
  const std::vector<std::string> expected = {"Cancel 0", "Cancel 1", "Cancel 2", "Schedule 0", "Schedule 1", "Schedule 2"};
  EXPECT_EQ(s.recording.notifications->calls, expected);
  auto pending = Pending();
  ASSERT_EQ(pending.size(), 3u);
  EXPECT_EQ(pending[0].fireTime, test::Morning().AddMinutes(30 + 120)) << "the second series only";
}

TEST(Reminders, ThreeTextsUseTheFirstThreeDelaysWithTheirIdsAndExtras) {
  test::ServicesObject s;
  s.reminders->notiTexts = {"/Reminder/Text1", "/Reminder/Text2", "/Reminder/Text3"};
  s.reminders->osDescription = "Android OS 4.4.2 / API-19";
  s.engine.SendApplicationPause(true);
  auto pending = Pending();
  ASSERT_EQ(pending.size(), 3u);
  // In minutes: two hours, one day and three days.
  const int delays[] = {120, 1440, 4320};
  std::vector<std::string> texts;
  for (int i = 0; i < 3; ++i) texts.push_back(qm::Localization::Default().Get(s.reminders->notiTexts[static_cast<size_t>(i)]));
  for (int i = 0; i < 3; ++i) {
    const auto& n = pending[static_cast<size_t>(i)];
    EXPECT_EQ(n.id, i);
    // The expected value comes from FireTime itself, so this line checks the delays; the ten
    // o'clock rule is checked by ReminderTimes.
    EXPECT_EQ(n.fireTime, LocalNotificationManager::FireTime(test::Morning(), delays[i]));
    EXPECT_EQ(n.title, "Quillmoor");
    EXPECT_EQ(n.extras.at("ParamKeyId"), std::to_string(i));
    EXPECT_EQ(n.extras.at("ParamKeyDate"), std::to_string(i));
    EXPECT_EQ(n.channelId, "NotiChannelIDQuillmoor");
    EXPECT_EQ(n.groupId, "IDGroupQuillmoor");
    // Any of the three texts is accepted, because the pairing of text and id is not fixed here.
    EXPECT_NE(std::find(texts.begin(), texts.end(), n.text), texts.end()) << "an old release gets a plain text: " << n.text;
  }
}

TEST(Reminders, NewerDevicesGetEachTextBetweenTwoDecorations) {
  test::ServicesObject s;
  s.reminders->notiTexts = {"/Reminder/Text1"};
  s.reminders->osDescription = "Android OS 13 / API-33";
  s.engine.SendApplicationPause(true);
  auto pending = Pending();
  ASSERT_EQ(pending.size(), 1u);
  const std::string text = qm::Localization::Default().Get("/Reminder/Text1");
  const std::string& shown = pending[0].text;
  ASSERT_GT(shown.size(), text.size());
  EXPECT_NE(shown.find(text), std::string::npos);
  EXPECT_NE(shown.find(text), 0u) << "a decoration comes first";
  // A description that names no Android release counts as able to show decorations. For Android
  // the limit lies above API 22 and no higher than 33.
  EXPECT_TRUE(LocalNotificationManager::CanShowDecorations("Linux 5.15.0"));
  EXPECT_FALSE(LocalNotificationManager::CanShowDecorations("Android OS 5.1.1 / API-22"));
}
