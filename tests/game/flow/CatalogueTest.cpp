/*
 * Checks how the controller turns missions of several rounds into one flat list of levels, and how
 * progress through that list opens levels in the other modes. Missions builds the scene options
 * from a list of round counts, and the tests then query GetMission, GetLevel, IsAtUnlockLevel and
 * GetMaxLevel. Mission and round arguments to the controller count from 0, whereas the saved
 * unlock count and the mission number given to SetRoundFinished count from 1.
 */
#include <gtest/gtest.h>

#include "../GameTestSupport.h"
#include "game/progress/PrefInfo.h"

using namespace quill;

namespace {

test::GameScene::Options Missions(std::vector<int> rounds, int mode1Levels = 70) {
  test::GameScene::Options o;
  o.missionRounds = std::move(rounds);
  // The size is read from o.missionRounds because rounds has been moved from by now. Mode 0 thus
  // has one level per mission, however many rounds a mission holds.
  o.levelCounts = {static_cast<int>(o.missionRounds.size()), mode1Levels, 70, 60, 60, 40};
  return o;
}

TEST(Catalogue, FlattensMissionsIntoRounds) {
  // Gives flat levels 0 to 2 to mission 0, 3 and 4 to mission 1, and 5 to 8 to mission 2.
  test::GameScene game(Missions({3, 2, 4}));
  Controller& c = *game.controller;
  ASSERT_EQ(c.GetTotalLevel(), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(c.GetMission(i).level, i);
  EXPECT_EQ(c.GetMission(4).mission, 1);
  EXPECT_EQ(c.GetMission(4).round, 1);
  EXPECT_EQ(c.GetMission(8).mission, 2);
  EXPECT_EQ(c.GetMission(8).round, 3);
  EXPECT_EQ(c.infos[2].mission, 2) << "the authored entries learn their mission index";
  struct Case {
    int mission, round, expected;
  };
  // A round too many in a mission that exists gives -1, while a mission past the end gives the
  // total, 9, whatever its round.
  for (Case k : {Case{0, 0, 0}, Case{1, 1, 4}, Case{2, 3, 8}, Case{3, 0, 9}, Case{1, 5, -1}, Case{7, 2, 9}}) {
    EXPECT_EQ(c.GetLevel(k.mission, k.round), k.expected) << k.mission << "/" << k.round;
  }
}

TEST(Catalogue, MissionsWithoutRoundsAddNoEntries) {
  test::GameScene game(Missions({2, 0, 1}));
  EXPECT_EQ(game.controller->GetTotalLevel(), 3);
  // The empty mission 1 takes up no place, so mission 2 starts right after the two rounds of
  // mission 0, and asking for a round of mission 1 gives -1.
  EXPECT_EQ(game.controller->GetLevel(2, 0), 2);
  EXPECT_EQ(game.controller->GetLevel(1, 0), -1);
}

TEST(Catalogue, ReadsTheCatalogueFileWhenNothingIsAuthored) {
  test::GameScene::Options o;
  o.levelCounts.clear();
  test::GameScene game(o);  // tests/fixtures/data/catalogue.json: missions of 3 and 1 rounds
  EXPECT_EQ(game.controller->GetTotalLevel(), 4);
  EXPECT_EQ(game.controller->GetLevel(1, 0), 3);
  EXPECT_EQ(game.levelManager->GetTotalLevel(0), 2);
  EXPECT_EQ(game.levelManager->GetTotalLevel(5), 0);
  EXPECT_EQ(game.levelManager->GetTotalLevel(6), 0) << "no such mode";
}

TEST(Catalogue, UnlockLevelOfTheFirstChallengeMode) {
  test::GameScene game(Missions({3}));
  struct Case {
    int level;
    int expected;
    bool isFirst;
  };
  const Case cases[] = {
      {1, -1, false},  {15, -1, false}, {16, 0, true},   {21, 0, true},   {22, 0, false}, {30, 0, false},
      {51, 0, false},  {52, 0, true},   {58, 0, false},  {358, 0, false}, {400, 0, false},
  };
  for (const Case& k : cases) {
    // Starts from the opposite of the expected answer, so the check fails if the call leaves the
    // output argument untouched, also where it returns -1.
    bool isFirst = !k.isFirst;
    EXPECT_EQ(game.controller->IsAtUnlockLevel(k.level, isFirst), k.expected) << k.level;
    EXPECT_EQ(isFirst, k.isFirst) << k.level;
  }
  // With 70 levels the batch of column 14 (threshold 352, levels up to 75) cannot open:
  // level 400 stops at column 13 (threshold 310), the second of its pair.
  game.levelManager->totalLevels[1] = 75;
  bool isFirst = false;
  EXPECT_EQ(game.controller->IsAtUnlockLevel(400, isFirst), 0);
  EXPECT_TRUE(isFirst) << "column 14 opens once the mode has 75 levels";
  game.levelManager->totalLevels[1] = 4;
  EXPECT_EQ(game.controller->IsAtUnlockLevel(400, isFirst), -1) << "not even the first batch of 5 exists";
  EXPECT_FALSE(isFirst);
}

TEST(Catalogue, MaxLevelFollowsTheRoundThePlayerIsOn) {
  // One round per mission, so mission m's round is flat index m − 1.
  test::GameScene game(Missions(std::vector<int>(60, 1)));
  Controller& c = *game.controller;
  struct Case {
    int unlocked;
    int expected;
  };
  // The shown number of a round is its flat index plus one, which here equals the unlocked count.
  // Five levels open for a threshold strictly below it: 16 gives 0 and 17 gives 5, 22 still gives
  // 5 and 23 gives 10.
  for (Case k : {Case{1, 0}, Case{16, 0}, Case{17, 5}, Case{22, 5}, Case{23, 10}, Case{53, 15}}) {
    PrefInfo::SetTotalUnlockedLevel(k.unlocked, 0);
    EXPECT_EQ(c.GetMaxLevel(1), k.expected) << "on flat index " << k.unlocked - 1;
  }
  for (int mode = 2; mode <= 5; ++mode) EXPECT_EQ(c.GetMaxLevel(mode), 999) << mode;
  // The save still stands at 53 from the loop, which would open 15 levels, so the 7 comes from the
  // mode's size.
  game.levelManager->totalLevels[1] = 7;
  EXPECT_EQ(c.GetMaxLevel(1), 7) << "capped by the mode's level count";
}

TEST(Catalogue, MaxLevelCountsTheWonRoundsOfTheCurrentMission) {
  test::GameScene game(Missions({10, 10, 10}));
  PrefInfo::SetTotalUnlockedLevel(2, 0);
  for (int r = 0; r < 5; ++r) PrefInfo::SetRoundFinished(2, 0, r, true);
  // Mission 2 (index 1), round 5: flat index 15, shown 16; threshold 16 is not below 16.
  EXPECT_EQ(game.controller->GetMaxLevel(1), 0);
  // The sixth won round moves the player to flat index 16, shown 17, which is past the threshold
  // of 16.
  PrefInfo::SetRoundFinished(2, 0, 5, true);
  EXPECT_EQ(game.controller->GetMaxLevel(1), 5);
}

}  // namespace
