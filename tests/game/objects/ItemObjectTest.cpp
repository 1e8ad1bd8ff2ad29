/*
 * Places shipped items in a small level, runs some frames and reads what the items did to the
 * controller, the hero, the saved records and the map that counts wins and losses. An item can
 * hand over its flag without being touched, be picked up by the hero, be swept up when the round
 * is won, or be destroyed by lava. A picked up key leaves a record that hides it on a later play.
 * Mind the argument order: PieceLevel takes the mode before the level, PrefInfo the level before
 * the mode.
 */
#include <gtest/gtest.h>

#include "game/modes/WaterLevelMap.h"
#include "game/objects/ItemObject.h"
#include "game/progress/PrefInfo.h"
#include "tests/game/objects/PieceFixture.h"

using namespace quill;

namespace {

constexpr const char* PickupClip = "audio/recipes/item_pickup.json";

TEST(ItemObject, TheCollectedKeyRecordIsSpelledLevelModeNameRound) {
  struct Case {
    int level, mode, round;
    const char* key;
  };
  // The mode number is written as a word: level 12, mode 0, round 2 becomes Key12_Block_2.
  const Case cases[] = {
      {12, 0, 2, "Key12_Block_2"}, {3, 1, 0, "Key3_Pipe_0"}, {7, 2, 1, "Key7_Tower_1"},
      {1, 3, 0, "Key1_Goblin_0"},  {4, 4, 0, "Key4_Sword_0"}, {10, 5, 3, "Key10_IQ_3"},
  };
  test::TempStore store;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(PrefInfo::CollectedKeyKey(c.level, c.mode, c.round), c.key);
    // All cases share one store, so this also shows that no earlier case has written the same
    // record.
    EXPECT_FALSE(PrefInfo::IsKeyCollected(c.level, c.mode, c.round));
    PrefInfo::SetKeyCollected(c.level, c.mode, c.round);
    EXPECT_EQ(store.store().GetInt(c.key, 0), 1);
    EXPECT_TRUE(PrefInfo::IsKeyCollected(c.level, c.mode, c.round));
  }
}

TEST(ItemObject, AKeyTheHeroTouchesIsSavedForItsLevelAndModeAndHiddenWhenPlayedAgain) {
  {
    // Mode 4, level 3, which is why the record checked below is Key3_Sword_0. The block ends this
    // level before the second one is built.
    test::PieceLevel level(4, 3);
    Hero* hero = level.StillHero({0, 0});
    ItemObject* key = level.Piece<ItemObject>("prefabs/item_key.json", {0.05f, 1.2f});
    ASSERT_TRUE(hero && key);
    level.Run(1.5f);
    EXPECT_FALSE(key->gameObject->activeSelf());
    EXPECT_TRUE(hero->isKeyCollected);
    EXPECT_EQ(level.game.store.store().GetInt("Key3_Sword_0", 0), 1);
    EXPECT_EQ(PrefInfo::GetKey(), 1);
    EXPECT_EQ(level.Plays(PickupClip), 1);
    EXPECT_TRUE(level.game.gameController->isKey);
    // Collecting is not winning: the key changes how the hero celebrates.
    EXPECT_EQ(level.map->finishCount, 0);
    EXPECT_EQ(level.map->loseCount, 0);
  }
  // The same level and mode again (the store of the first play kept by hand).
  test::PieceLevel again(4, 3);
  // The record must be in place before the key is created and run, so that the key finds it in its
  // first frames.
  PrefInfo::SetKeyCollected(3, 4, 0);
  ItemObject* key = again.Piece<ItemObject>("prefabs/item_key.json", {0.6f, 0});
  again.Run(0.1f);
  EXPECT_FALSE(key->gameObject->activeSelf()) << "a collected key is gone when its level is replayed";
  // This store was given the record but no key count, so anything above 0 would mean the hidden
  // key had been counted again.
  EXPECT_EQ(PrefInfo::GetKey(), 0) << "and is not counted again";
}

TEST(ItemObject, ACollectedKeyStaysOnlyInItsOwnLevelAndMode) {
  struct Case {
    int level, mode;
    bool isHidden;
  };
  // The record is for level 3 in mode 4, Key3_Sword_0. The second case shares only its level and
  // the third only its mode, so in both the key must stay visible.
  for (const Case& c : {Case{3, 4, true}, Case{3, 0, false}, Case{4, 4, false}}) {
    SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.mode));
    test::PieceLevel level(c.mode, c.level);
    PrefInfo::SetKeyCollected(3, 4, 0);
    ItemObject* key = level.Piece<ItemObject>("prefabs/item_key.json", {0.6f, 0});
    level.Run(0.1f);
    EXPECT_EQ(!key->gameObject->activeSelf(), c.isHidden);
  }
}

TEST(ItemObject, EveryCarriedItemHandsItsFlagToTheControllerAndTheHero) {
  struct Case {
    const char* prefab;
    // Pointers to members let one loop read a different flag of the controller and the hero for
    // each prefab.
    bool GameController::*controllerFlag;
    bool Hero::*heroFlag;
  };
  const Case cases[] = {
      {"prefabs/item_key.json", &GameController::isKey, &Hero::isKey},
      {"prefabs/item_torch.json", &GameController::isTorch, &Hero::isTorch},
      {"prefabs/item_banana.json", &GameController::isBanana, &Hero::isBanana},
      {"prefabs/item_jewel.json", &GameController::isJewel, &Hero::isJewel},
      {"prefabs/item_scissors.json", &GameController::isScissor, &Hero::isScissor},
      {"prefabs/item_shield.json", &GameController::isShield, &Hero::isShield},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefab);
    // A new scene per prefab, so flags set by the previous item cannot add to the count below.
    test::PieceLevel level;
    // Hero and item stand 3 units apart and the hero does not run, so the flags are set without a
    // touch.
    Hero* hero = level.StillHero({-1.5f, 0});
    ItemObject* item = level.Piece<ItemObject>(c.prefab, {1.5f, 0});
    ASSERT_TRUE(item);
    EXPECT_EQ(item->gameObject->tag, "Item");
    level.Run(0.1f);
    EXPECT_TRUE(level.game.gameController->*c.controllerFlag);
    EXPECT_TRUE(hero->*c.heroFlag);
    // One item held at a time: the others stay clear.
    int held = 0;
    for (bool GameController::*f : {&GameController::isKey, &GameController::isTorch, &GameController::isBanana,
                                    &GameController::isJewel, &GameController::isScissor, &GameController::isShield})
      held += level.game.gameController->*f;
    EXPECT_EQ(held, 1);
  }
  test::PieceLevel level;
  ItemObject* chicken = level.Piece<ItemObject>("prefabs/item_chicken.json", {1.5f, 0});
  EXPECT_TRUE(chicken->isChicken);
}

TEST(ItemObject, TheRoundsWinCollectsWhatNeedNotBeTouched) {
  test::PieceLevel level(0, 5);
  ItemObject* free = level.Piece<ItemObject>("prefabs/item_key.json", {-1, 0});
  ItemObject* must = level.Piece<ItemObject>("prefabs/item_banana.json", {1, 0});
  // Keeps the item out of the sweep at the win: the banana must still be there after the event,
  // while the key is taken.
  must->mustCollect = true;
  level.Run(0.1f);
  // The event is static and raised directly, so no round has to be played to its end.
  WaterLevelMap::onFinish.Invoke();
  EXPECT_FALSE(free->gameObject->activeSelf());
  EXPECT_TRUE(must->gameObject->activeSelf());
  EXPECT_EQ(level.game.store.store().GetInt("Key5_Block_0", 0), 1);
  EXPECT_EQ(PrefInfo::GetKey(), 1);
  // Taken once: a second win raised later does not count the key again.
  WaterLevelMap::onFinish.Invoke();
  EXPECT_EQ(PrefInfo::GetKey(), 1);
  // Two wins but one pickup sound: the second event passes over the key already taken.
  EXPECT_EQ(level.Plays(PickupClip), 1);
}

TEST(ItemObject, LavaDestroyingAnItemOrFoodLosesTheRoundAndSaddensTheHero) {
  struct Case {
    const char* prefab;
    bool magma;
  };
  // The torch gets water instead of lava and is the counterexample: it must survive, with no loss,
  // no breaking sound and no sad hero.
  for (const Case& c : {Case{"prefabs/item_key.json", true}, Case{"prefabs/food.json", true},
                        Case{"prefabs/item_torch.json", false}}) {
    SCOPED_TRACE(std::string(c.prefab) + (c.magma ? " lava" : " water"));
    test::PieceLevel level;
    Hero* hero = level.StillHero({-1.5f, 0});
    ItemObject* item = level.Piece<ItemObject>(c.prefab, {1.2f, 0});
    level.Run(0.2f);
    // Released straight above the item and well away from the hero, so the item is what the drop
    // lands on.
    level.Drop({1.2f, 1.0f}, c.magma);
    level.Run(1.0f);
    EXPECT_EQ(!item->gameObject->activeSelf(), c.magma);
    EXPECT_EQ(level.map->loseCount, c.magma ? 1 : 0);
    EXPECT_EQ(level.Plays("audio/recipes/item_break.json"), c.magma ? 1 : 0);
    // The sad animation may have passed into its loop by now, so either name counts. The whole
    // comparison gives one bool, which must be false for water.
    EXPECT_EQ(hero->CurrentAnimation() == "lose" || hero->CurrentAnimation() == "lose_loop", c.magma);
  }
}

}  // namespace
