// The pieces in the game a player runs: the shipped missions and sword levels, played through
// their recorded input in the shipped game scene.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Transform.h"
#include "engine/input/InputSimulator.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/Hero.h"
#include "game/flow/NormalLevelMap.h"
#include "game/modes/RockSpawner.h"
#include "game/modes/SwordLevelMap.h"
#include "game/modes/WaterLevelMap.h"
#include "game/objects/Arrow.h"
#include "game/objects/ArrowTrap.h"
#include "game/objects/BearTrap.h"
#include "game/objects/ItemObject.h"
#include "game/objects/SpikeRock.h"
#include "game/objects/SpikeTrap.h"
#include "game/objects/SpikeTrap2.h"
#include "game/objects/TouchBombHandler.h"
#include "engine/ui/Text.h"
#include "game/progress/PrefInfo.h"
#include "tests/game/scene/ShippedGame.h"

using namespace quill;
using test::ShippedGame;
using test::ShippedRoundPlay;

namespace {

// Goes from the game controller to the selected mission and on to the round it is playing. Gives
// null if the selected map is not a normal mission or has no round, so it is useful only once a
// round has started. The round is looked up anew on each call, so the result follows the mission's
// current round.
qm::GameObject* Pieces() {
  auto* mission = dynamic_cast<NormalLevelMap*>(GameController::Instance->levelManager->selectedLevelMap.get());
  if (!mission || !mission->currentMap) return nullptr;
  return mission->currentMap->gameObject;
}
// Gives the first piece of type T in the current round, or null without a round. Passing true
// takes in hidden pieces as well, which the tests need: a collected key or a broken trap is still
// inspected after it was switched off.
template <class T> T* Find() {
  qm::GameObject* round = Pieces();
  return round ? round->GetComponentInChildren<T>(true) : nullptr;
}
Hero* TheHero() { return Find<Hero>(); }

TEST(ShippedPieces, AKeyCollectedOnceIsGoneWhenTheSameRoundIsPlayedAgain) {
  // Declared outside the block because the first game and its store are gone by the time the
  // second game is given the record.
  int record = 0;
  {
    ShippedGame game;
    ShippedRoundPlay play(game, "Level 11/round 0", ShippedRoundPlay::Input::Solution);
    ASSERT_TRUE(play.Start());
    ItemObject* key = Find<ItemObject>();
    ASSERT_TRUE(key && key->isKey && key->gameObject->activeInHierarchy());
    play.PlayUntil(30);
    ASSERT_EQ(play.Player().verdict(), Solution::Verdict::Win);
    EXPECT_FALSE(key->gameObject->activeSelf());
    // Level 11, mode 0 and round 0 spell this record.
    record = game.store.store().GetInt("Key11_Block_0", 0);
    EXPECT_EQ(record, 1);
    EXPECT_EQ(PrefInfo::GetKey(), 1);
    EXPECT_TRUE(TheHero()->isKeyCollected);
    EXPECT_EQ(TheHero()->CurrentAnimation(), "win_key") << "the hero holds up the key it found";
  }
  // The same save, the same round again.
  ShippedGame game;
  // Both the record and the key count are restored before the round starts, so the key meets them
  // as it would in a continued save.
  game.store.store().SetInt("Key11_Block_0", record);
  game.store.store().SetInt("Key", 1);
  ShippedRoundPlay play(game, "Level 11/round 0", ShippedRoundPlay::Input::Solution);
  ASSERT_TRUE(play.Start());
  // Stops early to show that the key is hidden from the start of the round, rather than picked up
  // a second time on the hero's way.
  play.PlayUntil(0.3f);
  ItemObject* key = Find<ItemObject>();
  ASSERT_TRUE(key);
  EXPECT_FALSE(key->gameObject->activeSelf());
  play.PlayUntil(30);
  EXPECT_EQ(play.Player().verdict(), Solution::Verdict::Win) << "the chest is still there to win";
  EXPECT_EQ(PrefInfo::GetKey(), 1) << "and the key is not counted twice";
}

TEST(ShippedPieces, EatenFoodWinsAtOnceAndAFoodKeyEatenBeforeIsNotCountedAgain) {
  // Both passes expect a key count of 1, for different reasons: the first goes from 0 to 1 by
  // eating, the second starts with 1 saved and must not reach 2.
  for (bool isEatenBefore : {false, true}) {
    SCOPED_TRACE(isEatenBefore ? "eaten before" : "first time");
    ShippedGame game;
    if (isEatenBefore) {
      game.store.store().SetInt("Key11_Block_1", 1);
      game.store.store().SetInt("Key", 1);
    }
    ShippedRoundPlay play(game, "Level 11/round 1", ShippedRoundPlay::Input::Solution);
    ASSERT_TRUE(play.Start());
    ItemObject* food = Find<ItemObject>();
    ASSERT_TRUE(food && food->gameObject->CompareTag("Food"));
    bool wasEatenBeforeTheWin = false;
    // Goes one step at a time, since the order matters here: looking only at the end would not
    // tell whether the win came with the bite or some steps later.
    while (play.Player().Step()) {
      auto* round = dynamic_cast<WaterLevelMap*>(Pieces()->GetComponent<LevelMap>());
      // The flag limits the check to the first step in which the food is gone; later steps would
      // find the round finished anyway.
      if (!food->gameObject->activeSelf() && !wasEatenBeforeTheWin) {
        wasEatenBeforeTheWin = true;
        EXPECT_TRUE(round->isFinished) << "the bite wins the round in the same step";
      }
    }
    EXPECT_TRUE(wasEatenBeforeTheWin);
    // On food this flag means that its key had been recorded before the round, not that it has now
    // been eaten: it stays false after a first meal.
    EXPECT_EQ(food->isCollected, isEatenBefore);
    EXPECT_EQ(play.Player().verdict(), Solution::Verdict::Win);
    EXPECT_EQ(PrefInfo::GetKey(), 1);
  }
}

TEST(ShippedPieces, ItemsTheHeroNeverReachesAreTakenWhenTheRoundIsWon) {
  ShippedGame game;
  ShippedRoundPlay play(game, "Level 13/round 2", ShippedRoundPlay::Input::Solution);
  ASSERT_TRUE(play.Start());
  // The pointers are gathered before play and used to the end, which works because taken items are
  // switched off and not destroyed.
  std::vector<ItemObject*> shelf;
  for (ItemObject* item : Pieces()->GetComponentsInChildren<ItemObject>(true)) shelf.push_back(item);
  ASSERT_EQ(shelf.size(), 2u) << "the chicken and the shield on the high shelf";
  // Both items still being there after two seconds sets them apart from touched ones, so their
  // vanishing by the end is put down to the win.
  play.PlayUntil(2.0f);
  for (ItemObject* item : shelf) EXPECT_TRUE(item->gameObject->activeSelf()) << "out of the hero's reach";
  play.PlayUntil(30);
  ASSERT_EQ(play.Player().verdict(), Solution::Verdict::Win);
  for (ItemObject* item : shelf) EXPECT_FALSE(item->gameObject->activeSelf()) << item->gameObject->name;
  // An item swept up at the win still gives the hero its flag, though he did not reach it.
  EXPECT_TRUE(TheHero()->isShield);
}

// What each trap and bomb does in the round it ships in, under the recorded input.
TEST(ShippedPieces, TrapsAndBombsInTheirRounds) {
  struct Case {
    const char* round;
    ShippedRoundPlay::Input input;
    Solution::Verdict verdict;
    // Runs after the round has been played but while the game is still alive, because the checks
    // look up pieces through the running game controller.
    std::function<void()> check;
  };
  using In = ShippedRoundPlay::Input;
  using V = Solution::Verdict;
  // Level 12, round 2 is listed twice on purpose: the same spikes must be retracted after the
  // solution and still out after the losing move. Level 13, round 3 is likewise played without
  // input, which wins, and with a losing move.
  const Case cases[] = {
      {"Level 11/round 2", In::Solution, V::Win,
       [] {
         qm::GameObject* wall = Pieces()->FindChild("Layout/Pieces/Brick Wall");
         // A failed assertion leaves only this lambda, not the test, so the remaining cases still
         // run.
         ASSERT_TRUE(wall);
         EXPECT_FALSE(wall->activeSelf()) << "the bomb broke the wall in front of the chest";
         EXPECT_FALSE(Pieces()->FindChild("Layout/Pieces/Bomb")->activeSelf());
       }},
      {"Level 12/round 0", In::LosingMove, V::Lose,
       [] {
         EXPECT_FALSE(Find<ArrowTrap>()->isActive) << "the bow saw the hero cross its line";
         EXPECT_TRUE(TheHero()->isDead);
       }},
      {"Level 12/round 1", In::Solution, V::Win, [] { EXPECT_FALSE(Find<SpikeRock>()->isActive) << "walked under"; }},
      {"Level 12/round 2", In::Solution, V::Win, [] { EXPECT_TRUE(Find<SpikeTrap2>()->IsRetracted()); }},
      {"Level 12/round 2", In::LosingMove, V::Lose,
       [] {
         EXPECT_FALSE(Find<SpikeTrap2>()->IsRetracted());
         EXPECT_TRUE(TheHero()->isDead);
       }},
      {"Level 13/round 0", In::LosingMove, V::Lose,
       [] {
         EXPECT_TRUE(Find<BearTrap>()->isActivated);
         EXPECT_TRUE(TheHero()->isDead);
       }},
      {"Level 13/round 1", In::LosingMove, V::Lose, [] { EXPECT_TRUE(TheHero()->isDead) << "the spiked block came down"; }},
      {"Level 13/round 3", In::Idle, V::Win,
       [] { EXPECT_EQ(Find<TouchBombHandler>()->timerText->text, "BOMB DEFUSED!") << "left alone, the bomb wins the round"; }},
      {"Level 13/round 3", In::LosingMove, V::Lose, [] { EXPECT_FALSE(Find<TouchBombHandler>()->isActive); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.round);
    // A new game per case keeps saved progress and flags from reaching the next one. It is
    // declared before the play that uses it, so it is also destroyed after it.
    ShippedGame game;
    ShippedRoundPlay play(game, c.round, c.input);
    ASSERT_TRUE(play.Start());
    play.PlayUntil(30);
    EXPECT_EQ(play.Player().verdict(), c.verdict);
    c.check();
  }
}

// The home screen's sword mode button to the first sword level, won by its recorded pull.
TEST(ShippedPieces, TheSwordModeButtonsGridStartsSwordLevelOneWhereTheHeroTakesUpTheSword) {
  ShippedGame game;
  game.engine.GetSystem<qm::InputSystem>();
  game.Screen(270, 480);
  qm::InputSimulator sim(game.engine);
  // Four missions won: the home screen shows the challenge modes.
  for (int m = 1; m <= 4; ++m) PrefInfo::SetLevelStats(m, 0, 3, true);
  // Progress is written before the game loads, so the home screen finds it when it first appears.
  PrefInfo::SetTotalUnlockedLevel(5, 0);
  game.Load();
  sim.StepSeconds(1.5f);
  ASSERT_TRUE(Home::Instance && Home::Instance->gameObject->activeInHierarchy());
  qm::GameObject* button = Home::Instance->gameObject->FindChild("Modes/Mode 4");
  ASSERT_TRUE(button && button->activeInHierarchy());
  auto* canvas = qm::GameObject::Find("Canvas")->GetComponent<qm::Canvas>();
  // Presses the middle of a control, found as the midpoint of two opposite corners: (10, 20) and
  // (50, 40) give (30, 30). One step runs between press and release so that the press gets a frame
  // of its own; the release is handled by the caller's next step.
  auto tap = [&](qm::GameObject* o) {
    qm::Vec2 c[4];
    o->GetComponent<qm::RectTransform>()->GetCanvasCorners(c);
    sim.Press(canvas->CanvasToScreen((c[0] + c[2]) * 0.5f), 1);
    sim.Step();
    sim.Release(1);
  };
  tap(button);
  sim.StepSeconds(0.6f);  // the mode's level grid opens
  qm::GameObject* first = canvas->gameObject->FindChild("Panels/Level Challenge Panel/Window/Open/Grid/Level 1");
  ASSERT_TRUE(first && first->activeInHierarchy()) << "the sword mode's grid offers its first level";
  tap(first);
  GameController* gc = GameController::Instance;
  // Waits for both the mode and its map, as the mode number alone does not show that a level is
  // there. After 300 steps it gives up and the assertions below fail, instead of the test hanging.
  for (int i = 0; i < 300 && !(gc->currentMode == 4 && gc->levelManager->selectedLevelMap); ++i) sim.Step();
  ASSERT_EQ(gc->currentMode, 4);
  EXPECT_EQ(gc->currentLevel, 1);
  auto* map = dynamic_cast<SwordLevelMap*>(gc->levelManager->selectedLevelMap.get());
  ASSERT_TRUE(map);
  sim.StepSeconds(1.5f);  // the level fades in; the sword lies at the hero's feet
  auto* hero = dynamic_cast<Hero*>(map->hero.get());
  ASSERT_TRUE(hero);
  EXPECT_TRUE(hero->isCarryingSword);
  EXPECT_EQ(hero->CurrentAnimation(), "idle_sword");
  // The coin pin, pulled as the recorded solution pulls it.
  std::vector<std::string> errors;
  // The pull comes from the recorded solution, so moving the pin in the level needs a new
  // recording but no change here. The file must hold at least one replay with one action.
  auto solution = Solution::Read(qm::Assets::FullPath("solutions/Sword/Level 1/round 0.json"), errors);
  ASSERT_TRUE(solution);
  const Solution::Action& pull = solution->replays[0].actions[0];
  sim.PressWorld(pull.pos);
  // Drags in nine equal moves: a third of the way at i = 3, at the target at i = 9. The cast
  // matters, as whole number division would give 0 until the last move. Stepping before moving
  // lets the press be handled at the pin itself.
  for (int i = 1; i <= 9; ++i) {
    sim.Step();
    sim.MoveWorld(pull.pos + (pull.to - pull.pos) * (static_cast<float>(i) / 9));
  }
  sim.Release();
  // Up to 600 steps, or ten seconds at 60 a second, for the coins to fall and the level to end; a
  // failed pull runs out of steps and fails the next check.
  for (int i = 0; i < 600 && !gc->isLevelDone; ++i) sim.Step();
  EXPECT_TRUE(gc->isLevelDone);
  EXPECT_EQ(PrefInfo::GetLevelStats(1, 4), "31") << "sword level 1 won";
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: 0 if the name begins this way, whatever follows it.
  EXPECT_EQ(hero->CurrentAnimation().rfind("pin/catkiem_laycoin", 0), 0u) << "an armed hero's coin win";
}

}  // namespace
