/*
 * Wins the first mission with a chosen number of saved keys and follows what comes next: the bonus
 * crates or the win screen directly. Opening the crates takes the saved keys, after which the
 * panel works from its own count, totalKey. Prizes are dealt at random, so the tests compare with
 * what each crate reports or with the offered table instead of fixed values. Leaving the panel by
 * Skip or Continue leads on to the win screen, which pays the level's own coins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "AdvertFixture.h"
#include "ScreensFixture.h"
#include "engine/store/KeyValueStore.h"
#include "game/progress/CoinManager.h"
#include "game/progress/PrefInfo.h"
#include "game/ui/RandomCrateButton.h"
#include "game/ui/RandomCratePanel.h"

using namespace quill;
using test::kWin;

namespace {

constexpr const char* kCrates = "Panels/Random Crate Panel";
std::string Crate(int i) { return std::string(kCrates) + "/Crates/Crate " + std::to_string(i + 1); }
RandomCrateButton* CrateAt(test::Screens& s, int i) { return s.Obj(Crate(i))->GetComponent<RandomCrateButton>(); }

// The first mission won with `keys` saved keys; the screen that follows is up.
template <class S>
void WinWithKeys(S& s, int keys) {
  // The keys must be saved before the mission is won, since the win chooses between the crates and
  // the win screen by their number.
  PrefInfo::SetKey(keys);
  s.PlayFromHome();
  s.Mission()->SetMissionWin();
  // 2.6 seconds in all, enough for the win to play out and the next screen to open.
  s.Seconds(0.6f + 1.5f + 0.5f);
}

TEST(Crates, AWinWithThreeKeysOpensTheCratesAndThreeKeysPayThreePrizesThenTheWinScreen) {
  test::Screens s;
  s.Start();
  WinWithKeys(s, 3);
  ASSERT_TRUE(s.Shows(kCrates)) << "the crates come before the win screen";
  EXPECT_FALSE(s.Shows(kWin));
  EXPECT_EQ(PrefInfo::GetKey(), 0) << "the keys are spent on the bonus game";
  // Read after the win but before the level's 30 coins are paid, which is why the last check of
  // this test adds them on top.
  const int before = CoinManager::Instance->GetCoin();

  // The deal is random, so the expected coins are added up from the crates actually opened.
  int cash = 0;
  for (int i : {0, 4, 8}) {
    s.Tap(Crate(i));
    RandomCrateButton* crate = CrateAt(s, i);
    ASSERT_TRUE(crate->isOpened) << i;
    EXPECT_TRUE(crate->isPrizeGiven) << "a prize shown is a prize given";
    EXPECT_TRUE(s.Shows(Crate(i) + "/Description"));
    EXPECT_EQ(s.TextOf(Crate(i) + "/Description"), crate->Description());
    // The meaning of id depends on the type: an amount of coins for Cash, the number of a skin for
    // Skin.
    if (crate->info.type == PrizeType::Cash) cash += crate->info.id;
    if (crate->info.type == PrizeType::Skin) {
      EXPECT_TRUE(PrefInfo::IsUnlocked(crate->info.id, 0)) << "a skin won is owned";
    }
  }
  EXPECT_EQ(CoinManager::Instance->GetCoin(), before + cash);
  // The stored value must agree with the one in memory; the default of -1 tells a missing entry
  // from a balance of 0.
  EXPECT_EQ(qm::KeyValueStore::Default().GetInt("Coin", -1), before + cash);

  // No key left: a fourth crate stays shut and the crates look locked.
  s.Tap(Crate(1));
  EXPECT_FALSE(CrateAt(s, 1)->isOpened);
  EXPECT_EQ(CoinManager::Instance->GetCoin(), before + cash);
  EXPECT_TRUE(s.Shows(Crate(1) + "/Lock"));
  // With no keys left, the offer of more takes the place of the key display.
  EXPECT_TRUE(s.Shows(std::string(kCrates) + "/More"));
  EXPECT_FALSE(s.Shows(std::string(kCrates) + "/Keys"));

  s.Tap(std::string(kCrates) + "/Skip");
  s.Seconds(0.6f);
  EXPECT_FALSE(s.Shows(kCrates));
  ASSERT_TRUE(s.Shows(kWin)) << "the win screen follows";
  EXPECT_EQ(CoinManager::Instance->GetCoin(), before + cash + 30) << "and pays the level's coins";
}

TEST(Crates, TwoKeysOrFewerGoStraightToTheWinScreen) {
  test::Screens s;
  s.Start();
  WinWithKeys(s, 2);
  EXPECT_FALSE(s.Shows(kCrates));
  EXPECT_TRUE(s.Shows(kWin));
  EXPECT_EQ(PrefInfo::GetKey(), 2) << "kept for later";
}

TEST(Crates, EveryPrizeLandsInExactlyOneCrateAndTheBestPrizeIsTheTablesLast) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    test::Screens s;
    s.Start();
    // Seeded after Start, so random numbers drawn while starting up do not shift the deal, and a
    // failing seed can be repeated.
    qm::Random::InitState(seed);
    WinWithKeys(s, 5);
    ASSERT_TRUE(s.Shows(kCrates));
    RandomCratePanel* panel = RandomCratePanel::Instance;
    // Counting each type and id pair compares the two sets without regard to order and still
    // notices duplicates: a prize listed twice must be in two crates.
    std::map<std::pair<int, int>, int> table, dealt;
    for (const PrizeInfo& p : panel->Offered()) ++table[{static_cast<int>(p.type), p.id}];
    for (int i = 0; i < 9; ++i) ++dealt[{static_cast<int>(CrateAt(s, i)->info.type), CrateAt(s, i)->info.id}];
    EXPECT_EQ(dealt, table) << "seed " << seed;
    // The label comes from the full table, not from Offered(), and prints the last entry's id as
    // an amount followed by the coin sprite.
    EXPECT_EQ(s.TextOf(std::string(kCrates) + "/Best/Prize"), std::to_string(panel->prizeInfos.back().id) + "<sprite=0>");
  }
}

TEST(Crates, ASkinAlreadyOwnedIsNotOfferedButPaidAsCoins) {
  test::Screens s;
  s.Start();
  RandomCratePanel* panel = RandomCratePanel::Instance;
  ASSERT_TRUE(panel);
  int skin = -1;
  for (const PrizeInfo& p : panel->prizeInfos)
    if (p.type == PrizeType::Skin) skin = p.id;
  ASSERT_GE(skin, 0) << "the shipped table holds a skin";
  // Ownership is changed after the panel exists, so Offered() has to look it up when called and
  // not rely on an earlier list.
  PrefInfo::SetUnlocked(skin, true, 0);
  for (const PrizeInfo& p : panel->Offered()) {
    EXPECT_NE(p.type, PrizeType::Skin) << "an owned skin cannot be given again";
    EXPECT_TRUE(p.CanGrant());
  }
  for (PrizeType other : {PrizeType::Hat, PrizeType::Armor, PrizeType::Medkit})
    EXPECT_FALSE((PrizeInfo{other, 1, {}}).CanGrant()) << "the game has none to give";
}

TEST(Crates, ARewardedAdvertBuysThreeMoreKeysAndNineOpenedLeaveOnlyContinue) {
  test::AdvertScreens s;
  s.StartWithVideo();
  WinWithKeys(s, 3);
  ASSERT_TRUE(s.Shows(kCrates));
  // Spends all three keys, so any key seen later comes from an advert.
  for (int i = 0; i < 3; ++i) s.Tap(Crate(i));

  // Closed early: nothing.
  s.Tap(std::string(kCrates) + "/More");
  s.Seconds(0.1f);
  ASSERT_TRUE(s.Shows(test::kAdvert));
  // One second short of the 15 watched below, which is what earns the reward.
  s.Watch(14);
  s.TapCloseAdvert();
  s.Seconds(1.0f);
  EXPECT_EQ(RandomCratePanel::Instance->totalKey, 0);
  s.Tap(Crate(3));
  EXPECT_FALSE(CrateAt(s, 3)->isOpened);

  // Three crates are open already, and two adverts at three keys each open the other six.
  for (int round = 0; round < 2; ++round) {
    // Each showing uses up a video, so another has to be loaded before the offer is tapped again.
    s.VideoLoaded();
    s.Tap(std::string(kCrates) + "/More");
    s.Seconds(0.1f);
    s.Watch(15);
    s.TapCloseAdvert();
    s.Seconds(1.0f);
    EXPECT_EQ(RandomCratePanel::Instance->totalKey, 3) << "three new keys";
    EXPECT_TRUE(s.Shows(std::string(kCrates) + "/Keys"));
    EXPECT_FALSE(s.Shows(std::string(kCrates) + "/More"));
    // Round 0 opens crates 3 to 5 and round 1 opens 6 to 8. Crate 3 was tapped without a key
    // above, and that must not have spoiled it.
    for (int i = 3 + 3 * round; i < 6 + 3 * round; ++i) {
      EXPECT_TRUE(s.Shows(Crate(i) + "/Open")) << "pickable again";
      s.Tap(Crate(i));
      EXPECT_TRUE(CrateAt(s, i)->isOpened) << i;
    }
  }
  // The advert closed early is not counted. The event name is matched letter by letter, so its
  // spelling has to stay as it is.
  EXPECT_EQ(s.Events("REWARDAD_MOREKEY"), 2);
  EXPECT_TRUE(s.Shows(std::string(kCrates) + "/Continue"));
  EXPECT_FALSE(s.Shows(std::string(kCrates) + "/More"));
  EXPECT_FALSE(s.Shows(std::string(kCrates) + "/Skip"));
  s.Tap(std::string(kCrates) + "/Continue");
  s.Seconds(0.6f);
  EXPECT_TRUE(s.Shows(kWin));
}

}  // namespace
