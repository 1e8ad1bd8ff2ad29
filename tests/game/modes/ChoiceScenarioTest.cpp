// Riddle rounds played in the shipped game: the real scene, the shipped riddles, a finger on the
// screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../scene/ShippedGame.h"
#include "game/ui/ResultPanelFail.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSimulator.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/NormalLevelMap.h"
#include "game/modes/ChoiceButton.h"
#include "game/modes/ChoiceLevelMap.h"
#include "game/modes/ChoiceManager.h"
#include "game/modes/TestSceneCorrect.h"
#include "game/progress/PrefInfo.h"
#include "game/replay/LevelStarter.h"

using namespace quill;

namespace {

class RiddleRound : public ::testing::Test {
 protected:
  RiddleRound() {
    game.engine.GetSystem<qm::RenderSystem>().SetDevice(std::make_unique<qm::NullRenderDevice>(540, 960));
    sim = std::make_unique<qm::InputSimulator>(game.engine);
  }

  // "IQ/1" or "Block/14", at a round of a mission: started the way a player starts it.
  void Start(const std::string& level, int round = -1) {
    std::vector<std::string> errors;
    LevelStarter* starter = LevelStarter::Launch(level, round, errors);
    ASSERT_TRUE(starter) << (errors.empty() ? level : errors.front());
    for (int i = 0; i < 900 && !starter->isStarted; ++i) sim->Step();
    ASSERT_TRUE(starter->isStarted) << level << " never started";
    mode = GameController::Instance->currentMode;
    number = GameController::Instance->currentLevel;
  }
  NormalLevelMap* Root() const {
    return dynamic_cast<NormalLevelMap*>(GameController::Instance->levelManager->selectedLevelMap.get());
  }
  ChoiceManager* Riddle() const {
    NormalLevelMap* root = Root();
    return root && root->currentMap ? root->currentMap->gameObject->GetComponentInChildren<ChoiceManager>() : nullptr;
  }
  qm::GameObject* Answer(int id) const { return Riddle()->buttons[static_cast<size_t>(id)].get(); }
  qm::Vec2 At(int id) const { return qm::Vec2(Answer(id)->transform->position()); }
  bool IsAsking() const { return Answer(0)->GetComponent<ChoiceButton>()->isActive; }
  void WaitForTheQuestion() {
    for (int i = 0; i < 600 && !IsAsking(); ++i) sim->Step();
    ASSERT_TRUE(IsAsking()) << "the answers never popped up";
  }
  // The answer whose outcome wins: the one the recorded solution taps.
  int RightAnswer() const {
    const std::string rightClip = Riddle()->mainAnim->ClipName(1);
    return Riddle()->sceneNames[0] == rightClip ? 0 : 1;
  }
  std::string Playing() const { return Riddle()->mainAnim->CurrentClip(); }
  void PressOn(int id) { sim->PressWorld(At(id)), sim->Step(); }
  void MoveTo(qm::Vec2 world) {
    sim->MoveWorld(world);
    sim->Step();
  }
  void Lift() { sim->Release(), sim->Step(); }
  void TapAnswer(int id) { PressOn(id), Lift(); }
  void Seconds(float s) { sim->StepSeconds(s); }
  bool IsRoundWon(int round = 0) const { return PrefInfo::IsRoundFinished(number, mode, round); }
  bool IsLost() const { return GameController::Instance->isLevelDone && !IsRoundWon(Root()->currentRound); }
  int Hearts() const { return HeartManager::Instance->GetHeart(); }

  test::ShippedGame game;
  std::unique_ptr<qm::InputSimulator> sim;
  int mode = 0, number = 0;
};

TEST_F(RiddleRound, ATapCountsOnlyWhenLiftedOverTheButtonItWentDownOnWhileTheAnswersAsk) {
  Start("IQ/1");
  ASSERT_TRUE(Riddle());
  const int right = RightAnswer();
  // The scene is still setting the riddle: the buttons are not yet asking.
  Seconds(0.5f);
  TapAnswer(right);
  EXPECT_EQ(Playing(), "intro");
  WaitForTheQuestion();
  EXPECT_EQ(Answer(0)->transform->localScale.x, Answer(0)->transform->localScale.y);
  // Down on the right answer, slid off it and lifted over the other one.
  PressOn(right);
  MoveTo(At(1 - right));
  Lift();
  EXPECT_EQ(Playing(), "intro");
  // Down on the wrong one, lifted over the right one.
  PressOn(1 - right);
  MoveTo(At(right));
  Lift();
  EXPECT_EQ(Playing(), "intro");
  // Full size and under the finger, but not asking: nothing.
  Riddle()->SetActiveButton(false);
  TapAnswer(right);
  EXPECT_EQ(Playing(), "intro");
  Riddle()->SetActiveButton(true);
  // Down on it, off it and back on before lifting: a tap.
  PressOn(right);
  MoveTo(At(right) + qm::Vec2{3, 0});
  MoveTo(At(right));
  Lift();
  EXPECT_NE(Playing(), "intro");
  EXPECT_EQ(Playing(), Riddle()->sceneNames[static_cast<size_t>(right)]);
  Seconds(6);
  EXPECT_TRUE(IsRoundWon());
}

TEST_F(RiddleRound, ASecondTapDuringTheOutcomeDoesNothing) {
  Start("IQ/1");
  WaitForTheQuestion();
  const int right = RightAnswer();
  const int hearts = Hearts();
  TapAnswer(right);
  const std::string outcome = Playing();
  // Both buttons are still on screen while they shrink away.
  ASSERT_TRUE(Answer(1 - right)->activeInHierarchy());
  TapAnswer(1 - right);
  TapAnswer(right);
  EXPECT_EQ(Playing(), outcome);
  EXPECT_FALSE(Answer(0)->GetComponent<ChoiceButton>()->isActive);
  Seconds(1);
  EXPECT_FALSE(Answer(0)->activeInHierarchy());
  EXPECT_FALSE(Answer(1)->activeInHierarchy());
  TapAnswer(1 - right);
  Seconds(6);
  EXPECT_TRUE(IsRoundWon());
  EXPECT_EQ(Hearts(), hearts);
}

// The goblin riddle's wrong answer: the hero runs up, the goblin's blow shakes the camera and
// knocks the hero down; a second after the scene shows its loss the level is lost.
TEST_F(RiddleRound, TheOutcomeDrivesTheHeroTheCameraAndTheVerdict) {
  Start("IQ/1");
  WaitForTheQuestion();
  auto* hero = Riddle()->mainScene->FindChild("Hero")->GetComponent<qm::SkeletonAnimation>();
  EXPECT_EQ(hero->AnimationName(), "idle");
  const int hearts = Hearts();
  TapAnswer(1 - RightAnswer());
  Seconds(0.2f);
  EXPECT_EQ(hero->AnimationName(), "run");
  Seconds(0.65f);
  EXPECT_TRUE(CameraShake::Instance->isShaking());
  EXPECT_EQ(hero->AnimationName(), "gethit");
  EXPECT_FALSE(GameController::Instance->isLevelDone);
  Seconds(4);
  EXPECT_TRUE(IsLost());
  EXPECT_EQ(Hearts(), hearts - 1);
}

// Over retries the right answer turns up on both sides, and each button keeps its own answer
// and picture wherever it stands.
TEST_F(RiddleRound, TheAnswersSwapSidesAtRandomAndKeepTheirIcons) {
  Start("IQ/1");
  bool isSeenLeft = false, isSeenRight = false;
  for (int retry = 0; retry < 12; ++retry) {
    SCOPED_TRACE(retry);
    WaitForTheQuestion();
    const float x0 = Answer(0)->transform->localPosition.x;
    const float x1 = Answer(1)->transform->localPosition.x;
    EXPECT_FLOAT_EQ(x0, -x1);
    (x0 < 0 ? isSeenLeft : isSeenRight) = true;
    for (int id : {0, 1}) {
      auto* icon = Answer(id)->GetChild(1)->GetComponent<qm::SpriteRenderer>();
      EXPECT_EQ(icon->sprite.Path(), Riddle()->iconData.icons[static_cast<size_t>(id)].Path());
      EXPECT_EQ(Answer(id)->GetComponent<ChoiceButton>()->id, id);
    }
    GameController::Instance->Retry();
    sim->Step();
  }
  EXPECT_TRUE(isSeenLeft);
  EXPECT_TRUE(isSeenRight);
}

// IQ/2 names no outcome clips: its answers play the animator's clips 1 and 2.
class RiddleAnswer : public RiddleRound, public ::testing::WithParamInterface<int> {};

TEST_P(RiddleAnswer, ARiddleWithoutOutcomeNamesPlaysClipOneForButtonZeroAndClipTwoForButtonOne) {
  const int id = GetParam();
  Start("IQ/2");
  ChoiceManager* riddle = Riddle();
  ASSERT_EQ(riddle->sceneNames.size(), 2u);
  EXPECT_EQ(riddle->sceneNames[0], riddle->mainAnim->ClipName(1));
  EXPECT_EQ(riddle->sceneNames[1], riddle->mainAnim->ClipName(2));
  WaitForTheQuestion();
  TapAnswer(id);
  EXPECT_EQ(Playing(), riddle->mainAnim->ClipName(id + 1));
}

// The analytics name the picture of the answer the player passed over.
TEST_P(RiddleAnswer, TheAnalyticsEventNamesTheIconOfTheButtonNotTapped) {
  const int id = GetParam();
  Start("IQ/1");
  WaitForTheQuestion();
  const std::string other = Riddle()->iconData.icons[static_cast<size_t>(1 - id)].Path();
  TapAnswer(id);
  Seconds(6);  // events go out a second after they are raised, once the service is up
  const auto& events = game.recording.analytics->events;
  // IQ level 1 is shown as level 1: "001"; the icon by its picture's name.
  const std::string expected = "CHOICE_001_" + std::filesystem::path(other).stem().string();
  EXPECT_NE(std::find(events.begin(), events.end(), expected), events.end()) << expected;
  EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("CHOICE_", 0) == 0; }), 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, RiddleAnswer, ::testing::Values(0, 1));

TEST_F(RiddleRound, AWinThenALossInTheSameRoundActsOnceAsAWin) {
  Start("IQ/1");
  WaitForTheQuestion();
  const int hearts = Hearts();
  TapAnswer(RightAnswer());
  Seconds(3);  // the outcome has reported its win
  ASSERT_TRUE(Root()->currentMap->isFinished);
  Riddle()->mainScene->GetComponent<TestSceneCorrect>()->SceneDoneLose();
  Root()->Lose();
  Seconds(4);
  EXPECT_TRUE(IsRoundWon());
  EXPECT_EQ(Hearts(), hearts);
  EXPECT_FALSE(ResultPanelFail::Instance && ResultPanelFail::Instance->IsShowing());
}

TEST_F(RiddleRound, ALossThenAWinInTheSameRoundActsOnceAsALoss) {
  Start("IQ/2");  // its wrong answer reports the loss from the scene
  WaitForTheQuestion();
  const int hearts = Hearts();
  TapAnswer(1 - RightAnswer());
  for (int i = 0; i < 600 && !Root()->currentMap->isFinished; ++i) sim->Step();
  ASSERT_TRUE(Root()->currentMap->isFinished);
  auto* scene = Riddle()->mainScene->GetComponent<TestSceneCorrect>();
  scene->SceneDone();
  scene->SceneDoneLose();
  Seconds(4);
  EXPECT_TRUE(IsLost());
  EXPECT_FALSE(IsRoundWon());
  EXPECT_EQ(Hearts(), hearts - 1);
}

class MissionWin : public RiddleRound, public ::testing::WithParamInterface<int> {};

// Mission 14 (two riddles) is below mission 100: a first win adds 0.35 to 0.45 to the IQ, a
// repeat adds nothing.
TEST_P(MissionWin, AFirstWinOfAMissionWithRiddlesRaisesTheIQAndARepeatDoesNot) {
  const int stars = GetParam();
  PrefInfo::SetIQTest(1);  // the one-time IQ repair has run
  PrefInfo::SetIQ(90.5f);
  if (stars) PrefInfo::SetLevelStats(14, 0, stars, true);
  Start("Block/14", 0);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (int i = 0; i < 600 && (!Riddle() || Root()->currentRound != round || !Root()->currentMap->isInit); ++i) sim->Step();
    WaitForTheQuestion();
    TapAnswer(RightAnswer());
    for (int i = 0; i < 900 && !IsRoundWon(round); ++i) sim->Step();
    ASSERT_TRUE(IsRoundWon(round));
  }
  for (int i = 0; i < 300 && !GameController::Instance->isLevelDone; ++i) sim->Step();
  ASSERT_TRUE(GameController::Instance->isLevelDone);
  const float gained = PrefInfo::GetIQ() - 90.5f;
  if (stars == 0) {
    EXPECT_GE(gained, 0.35f);
    EXPECT_LE(gained, 0.45f);
    EXPECT_EQ(GameController::Instance->currentEarnedCoin, 30);
  } else {
    EXPECT_FLOAT_EQ(gained, 0);
    EXPECT_EQ(GameController::Instance->currentEarnedCoin, 2);
  }
}

INSTANTIATE_TEST_SUITE_P(FirstAndRepeat, MissionWin, ::testing::Values(0, 3));

struct IQWin {
  int level, countBefore, stars, countAfter;
};

class IQModeWin : public RiddleRound, public ::testing::WithParamInterface<IQWin> {};

// The IQ mode counts its progress and leaves the IQ score alone: a first win opens the next
// level; a repeat moves the count only when won at the level the count stands at.
TEST_P(IQModeWin, RaisesNoIQAndMovesTheIQModeCount) {
  const IQWin c = GetParam();
  PrefInfo::SetIQTest(1);  // the one-time IQ repair has run
  PrefInfo::SetIQ(90.5f);
  PrefInfo::SetTotalUnlockedLevel(c.countBefore, 5);
  if (c.stars) PrefInfo::SetLevelStats(c.level, 5, c.stars, true);
  Start("IQ/" + std::to_string(c.level));
  WaitForTheQuestion();
  TapAnswer(RightAnswer());
  for (int i = 0; i < 900 && !GameController::Instance->isLevelDone; ++i) sim->Step();
  ASSERT_TRUE(GameController::Instance->isLevelDone);
  EXPECT_TRUE(IsRoundWon());
  EXPECT_FLOAT_EQ(PrefInfo::GetIQ(), 90.5f);
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(5), c.countAfter);
  EXPECT_EQ(GameController::Instance->currentEarnedCoin, c.stars ? 2 : 30);
}

INSTANTIATE_TEST_SUITE_P(Wins, IQModeWin,
                         ::testing::Values(IQWin{3, 3, 0, 4}, IQWin{8, 8, 3, 9}, IQWin{2, 8, 3, 8}));

}  // namespace
