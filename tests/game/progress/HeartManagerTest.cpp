/*
 * Checks how lives are lost, refilled over time and shown, both in the manager and in the save.
 * Two kinds of time are involved: the fake clock decides what is owed when the game opens or is
 * paused, while engine frames drive the visible countdown second by second. A Session ties a
 * HeartManager to an Icon and runs one frame so that both have started. Saved lives and
 * LastDieTime therefore have to be written before the Session is built, or be picked up later
 * through SendApplicationPause. The last test covers the panel that offers a life for a reward.
 */
#include <gtest/gtest.h>

#include "../GameTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/progress/HeartIcon.h"
#include "game/progress/PrefInfo.h"

using namespace quill;

namespace {

// A lives counter on screen with its countdown.
struct Icon {
  // The two texts and two objects are children of the icon's own object, and HeartIcon gets them
  // by assignment, so this must be done before the first frame uses them.
  explicit Icon(qm::GameObject* parent) {
    auto* go = qm::GameObject::Create("HeartIcon", parent);
    amount = qm::GameObject::Create("Amount", go)->AddComponent<qm::Text>();
    time = qm::GameObject::Create("Time", go)->AddComponent<qm::Text>();
    panel = qm::GameObject::Create("TimePanel", go);
    more = qm::GameObject::Create("More", go);
    icon = go->AddComponent<HeartIcon>();
    icon->amountText = amount;
    icon->timeText = time;
    icon->timePanel = panel;
    icon->moreIcon = more;
  }
  HeartIcon* icon;
  qm::Text* amount;
  qm::Text* time;
  qm::GameObject* panel;
  qm::GameObject* more;
};

// The game opened at the clock's time, with the saved lives.
struct Session {
  // The unused argument means a caller must already have a fake clock when the manager starts in
  // the frame below. The icon exists before that frame too, so its text is filled in when a test
  // begins to look.
  explicit Session(qm::FakeClock&) {
    manager = qm::GameObject::Create("Hearts")->AddComponent<HeartManager>();
    icon = std::make_unique<Icon>(nullptr);
    engine.Frame(1.0f / 60);
  }
  qm::Engine engine;
  HeartManager* manager = nullptr;
  std::unique_ptr<Icon> icon;
};

// Dereferences the parse result, so LastDieTime must hold ISO text when this is called. Tests that
// expect the key to be gone ask HasKey instead.
qm::DateTime StoredClock() { return *qm::DateTime::ParseIso(qm::KeyValueStore::Default().GetString("LastDieTime", "")); }

TEST(Lives, FreshInstallHasFiveLivesAndNoCountdown) {
  test::TempStore s;
  qm::FakeClock clock(test::Morning());
  Session game(clock);
  EXPECT_EQ(game.manager->GetHeart(), 5);
  EXPECT_EQ(game.icon->amount->text, "5");
  EXPECT_EQ(game.icon->time->text, "");
  EXPECT_FALSE(game.icon->panel->activeSelf());
  EXPECT_FALSE(game.icon->more->activeSelf());
  EXPECT_FALSE(s.store().HasKey("LastDieTime"));
}

TEST(Lives, LosingStartsTheCountdownOnceAndItTicksBySeconds) {
  test::TempStore s;
  qm::FakeClock clock(test::Morning());
  Session game(clock);
  game.manager->UseHeart();
  EXPECT_EQ(game.manager->GetHeart(), 4);
  EXPECT_EQ(PrefInfo::GetHeart(), 4);
  EXPECT_EQ(StoredClock(), test::Morning());
  EXPECT_EQ(game.icon->time->text, "20:00");
  EXPECT_TRUE(game.icon->panel->activeSelf());
  EXPECT_TRUE(game.icon->more->activeSelf());

  // The fake clock and the engine's time do not move each other, so a minute of play has to be
  // added to both.
  clock.AdvanceMinutes(1);
  game.engine.RunSeconds(60.0f);
  EXPECT_EQ(game.icon->time->text, "19:00");
  game.manager->UseHeart();
  EXPECT_EQ(game.manager->GetHeart(), 3);
  EXPECT_EQ(game.icon->amount->text, "3");
  EXPECT_EQ(game.icon->time->text, "19:00") << "the clock is not restarted";
  EXPECT_EQ(StoredClock(), test::Morning());
}

TEST(Lives, ReopeningAppliesTheTimeThatPassed) {
  struct Case {
    double minutesAway;
    int hearts;
    const char* shown;       // the countdown on the icon
    double clockMovedBy;     // minutes the stored clock moves forward
  };
  // A life takes 20 minutes and the absence starts one minute into the first. Away for 30, 31
  // minutes have passed: one whole period gives the fourth life and moves the clock by 20, and 11
  // minutes into the next leave 09:00. Away for 1440, 1441 minutes hold 72 whole periods, so the
  // clock moves by 1440 although only two lives fit.
  const Case cases[] = {
      {0, 3, "19:00", 0}, {18, 3, "01:00", 0}, {30, 4, "09:00", 20}, {45, 5, "", 40}, {24 * 60, 5, "", 1440},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minutesAway);
    test::TempStore s;
    // Closed with 3 lives and 19:00 left.
    PrefInfo::SetHeart(3);
    PrefInfo::SetLastDieTime(test::Morning());
    qm::FakeClock clock(test::Morning().AddMinutes(1 + c.minutesAway));
    Session game(clock);
    EXPECT_EQ(game.manager->GetHeart(), c.hearts);
    EXPECT_EQ(PrefInfo::GetHeart(), c.hearts);
    EXPECT_EQ(game.icon->time->text, c.shown);
    EXPECT_EQ(StoredClock(), test::Morning().AddMinutes(c.clockMovedBy));
  }
}

TEST(Lives, PausingRecomputesFromTheStore) {
  test::TempStore s;
  PrefInfo::SetHeart(3);
  PrefInfo::SetLastDieTime(test::Morning());
  qm::FakeClock clock(test::Morning());
  Session game(clock);
  EXPECT_EQ(game.manager->GetHeart(), 3);
  // 25 minutes are one whole period and 5 minutes of the next: one life more, and 15 minutes left.
  clock.AdvanceMinutes(25);
  game.engine.SendApplicationPause(true);
  EXPECT_EQ(game.manager->GetHeart(), 4);
  EXPECT_NEAR(game.manager->GetTimeLeft(), 15 * 60, 1e-6);
}

TEST(Lives, AClockInTheFutureRestartsFromNow) {
  test::TempStore s;
  PrefInfo::SetHeart(2);
  PrefInfo::SetLastDieTime(test::Morning().AddHours(5));  // the device's time was set back
  qm::FakeClock clock(test::Morning());
  qm::LogCapture log;
  Session game(clock);
  EXPECT_EQ(game.manager->GetHeart(), 2) << "lives are not taken away";
  EXPECT_EQ(PrefInfo::GetHeart(), 2);
  EXPECT_EQ(game.icon->time->text, "20:00") << "never longer than one period";
  EXPECT_EQ(StoredClock(), test::Morning());
  EXPECT_TRUE(log.Contains("ahead of now"));
  // 41 minutes after the restarted clock make two whole periods, so 2 lives become 4. Coming back
  // from a pause recomputes just as going into one does.
  clock.AdvanceMinutes(41);
  game.engine.SendApplicationPause(false);
  EXPECT_EQ(game.manager->GetHeart(), 4);
}

TEST(Lives, UseHeartWithNoLivesDoesNothing) {
  test::GameScene scene({});
  PrefInfo::SetHeart(0);
  PrefInfo::SetLastDieTime(test::Morning());
  // The save was changed after the scene was built, so the manager is made to read it again.
  scene.engine.SendApplicationPause(true);
  ASSERT_EQ(scene.hearts->GetHeart(), 0);
  scene.hearts->UseHeart();
  EXPECT_EQ(scene.hearts->GetHeart(), 0);
  EXPECT_EQ(PrefInfo::GetHeart(), 0);
  for (auto& e : scene.Events()) EXPECT_EQ(e.find("LOSEHEART"), std::string::npos) << e;
}

TEST(Lives, LosingReportsTheModeAndLevel) {
  test::GameScene scene({});
  scene.gameController->currentMode = 2;
  scene.gameController->currentLevel = 7;
  scene.hearts->UseHeart();
  // Mode 2 is reported by its name, Tower, and level 7 is padded to three digits.
  EXPECT_TRUE(scene.HasEvent("LOSEHEART_LEVEL_Tower_007"));
}

TEST(Lives, AddHeartFillsUpToTheMaximumAndRemovesTheClock) {
  test::TempStore s;
  qm::FakeClock clock(test::Morning());
  Session game(clock);
  game.manager->UseHeart();
  // One life is missing and three are added: the count stops at 5, and with nothing left to refill
  // the stored clock is deleted.
  game.manager->AddHeart(3);
  EXPECT_EQ(game.manager->GetHeart(), 5);
  EXPECT_EQ(PrefInfo::GetHeart(), 5);
  EXPECT_FALSE(s.store().HasKey("LastDieTime"));
  EXPECT_EQ(game.icon->time->text, "");
  EXPECT_FALSE(game.icon->more->activeSelf());

  game.manager->UseHeart();
  game.manager->UseHeart();
  clock.AdvanceMinutes(3);
  // From 3 lives this gives 4, still one short, so the clock keeps the time of the first loss and
  // the three minutes already waited are not lost.
  game.manager->AddHeart(1);
  EXPECT_EQ(game.manager->GetHeart(), 4);
  EXPECT_EQ(StoredClock(), test::Morning()) << "a running clock is kept";
}

TEST(Lives, TheCountdownGivesALifeWhenItRunsOut) {
  test::TempStore s;
  qm::FakeClock clock(test::Morning());
  // REFILL_TIME belongs to the class, not to one manager, so later tests would get fifteen-second
  // lives if the old value did not go back at the end.
  const float saved = HeartManager::REFILL_TIME;
  HeartManager::REFILL_TIME = 0.25f;  // fifteen seconds a life
  {
    Session game(clock);
    game.manager->UseHeart();
    game.manager->UseHeart();
    EXPECT_EQ(game.icon->time->text, "00:15");
    // Ticks fall at 0 and 1 second, so 15 becomes 13. The fake clock stands still throughout this
    // test, which shows that frames alone run the countdown.
    game.engine.RunSeconds(1.5f);
    EXPECT_EQ(game.icon->time->text, "00:13") << "the first tick comes at once, then one a second";
    ASSERT_TRUE(game.engine.RunUntil([&] { return game.manager->GetHeart() == 4; }, 1000));
    EXPECT_EQ(game.icon->time->text, "00:15") << "the next life's countdown starts";
    EXPECT_TRUE(s.store().HasKey("LastDieTime"));
    ASSERT_TRUE(game.engine.RunUntil([&] { return game.manager->GetHeart() == 5; }, 1000));
    EXPECT_NEAR(qm::Time::time, 29.03, 0.05) << "thirty ticks one second apart, the first at once";
    EXPECT_FALSE(s.store().HasKey("LastDieTime"));
    EXPECT_EQ(game.icon->time->text, "");
  }
  HeartManager::REFILL_TIME = saved;
}

TEST(Lives, CountdownTextIsMinutesAndSeconds) {
  struct Case {
    double seconds;
    const char* text;
  };
  // 425 is 7 minutes and 5 seconds. 3725 is one hour, 2 minutes and 5 seconds, and the hour is
  // dropped from the text.
  for (Case c : {Case{1200, "20:00"}, Case{60, "01:00"}, Case{59, "00:59"}, Case{425, "07:05"}, Case{0, "00:00"},
                 Case{3725, "02:05"}}) {
    EXPECT_EQ(HeartManager::FormatSpan(c.seconds), c.text) << c.seconds;
  }
}

TEST(HeartPanel, OffersALifeOnlyWhenLivesAreMissing) {
  test::GameScene scene({});
  auto* full = qm::GameObject::Create("Full", scene.heartPanel->gameObject);
  auto* normal = qm::GameObject::Create("Normal", scene.heartPanel->gameObject);
  scene.heartPanel->fullObj = full;
  scene.heartPanel->normalObj = normal;
  scene.heartPanel->outOfHeartSFX = "audio/out_of_hearts.wav";
  scene.heartPanel->SetUp();
  EXPECT_TRUE(scene.heartPanel->IsShowing());
  EXPECT_TRUE(full->activeSelf());
  EXPECT_FALSE(normal->activeSelf());
  EXPECT_TRUE(scene.sound->effects.empty());
  scene.heartPanel->Close();

  scene.hearts->UseHeart();
  scene.heartPanel->SetUp();
  EXPECT_FALSE(full->activeSelf());
  EXPECT_TRUE(normal->activeSelf());
  ASSERT_EQ(scene.sound->effects.size(), 1u);
  EXPECT_EQ(scene.sound->effects[0].clip, "audio/out_of_hearts.wav");
  EXPECT_FLOAT_EQ(scene.sound->effects[0].volume, 1.0f);

  scene.resultFail->gameObject->SetActive(true);
  scene.heartPanel->GetHeart();
  // A refused delivery does not use up the request made by GetHeart: the granted one that follows
  // still pays it.
  scene.master->DeliverReward(false);
  EXPECT_EQ(scene.hearts->GetHeart(), 4) << "a closed advert grants nothing";
  scene.master->DeliverReward(true);
  EXPECT_EQ(scene.hearts->GetHeart(), 5);
  EXPECT_TRUE(full->activeSelf()) << "the panel follows the count";
  EXPECT_TRUE(scene.HasEvent("HEARTPANEL_REWARD_GETHEART"));
  EXPECT_TRUE(scene.message->IsShowing());
  EXPECT_EQ(scene.message->shownMessage, qm::Localization::Default().Get("/Message/ReceiveHeartText"));
  // The panel stays up while the count changes, which is why fullObj can be checked above, and is
  // looked at again after 0.6 seconds of frames.
  scene.engine.RunSeconds(0.6f);
  EXPECT_FALSE(scene.heartPanel->IsShowing());
  EXPECT_EQ(scene.resultFail->buttonUpdates, 1);
  scene.master->DeliverReward(true);
  EXPECT_EQ(scene.hearts->GetHeart(), 5) << "one reward per request";
}

}  // namespace
