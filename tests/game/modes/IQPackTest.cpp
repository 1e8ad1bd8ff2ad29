// The IQ mode's first pack, opened from the shipped home screen by a finger on its button.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../scene/ShippedGame.h"
#include "engine/i18n/Localization.h"
#include "engine/input/InputSimulator.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/LevelManager.h"
#include "game/flow/NormalLevelMap.h"
#include "game/modes/ChoiceLevelMap.h"
#include "game/progress/PrefInfo.h"
#include "game/ui/Home.h"
#include "game/ui/MessagePanel.h"

using namespace quill;

namespace {

class IQPack : public ::testing::Test {
 protected:
  IQPack() {
    game.engine.GetSystem<qm::RenderSystem>().SetDevice(std::make_unique<qm::NullRenderDevice>(540, 960));
    sim = std::make_unique<qm::InputSimulator>(game.engine);
    qm::Localization::Default().SetLanguage("en");
  }
  // The game up to its home screen, `missions` normal missions won.
  void ToHome(int missions, bool isTest) {
    PrefInfo::SetTotalUnlockedLevel(missions + 1, 0);
    game.Load();
    Controller::Instance->isTest = isTest;
    sim->StepSeconds(2);
    ASSERT_TRUE(Home::Instance && Home::Instance->gameObject->activeInHierarchy()) << "the home screen is up";
  }
  void Tap(const std::string& path) {
    auto* canvas = qm::GameObject::Find("Canvas")->GetComponent<qm::Canvas>();
    qm::GameObject* o = canvas->gameObject->FindChild(path);
    ASSERT_TRUE(o && o->activeInHierarchy()) << path << " is not on screen";
    qm::Vec2 c[4];
    o->GetComponent<qm::RectTransform>()->GetCanvasCorners(c);
    sim->Press(canvas->CanvasToScreen((c[0] + c[2]) * 0.5f), 1);
    sim->Step();
    sim->Release(1);
    sim->Step();
  }
  // A riddle of the IQ mode is being played.
  bool IsPlayingIQ(int level) const {
    GameController* gc = GameController::Instance;
    auto* root = dynamic_cast<NormalLevelMap*>(gc->levelManager->selectedLevelMap.get());
    return gc->currentMode == 5 && gc->currentLevel == level && root &&
           dynamic_cast<ChoiceLevelMap*>(root->currentMap.get()) && root->currentMap->gameObject->activeInHierarchy();
  }

  test::ShippedGame game;
  std::unique_ptr<qm::InputSimulator> sim;
};

struct PackCase {
  int missions;
  bool isTest;
};

class IQPackOpens : public IQPack, public ::testing::WithParamInterface<PackCase> {};

// Pack 0 opens after 150 missions, or for a tester at any time.
TEST_P(IQPackOpens, TheFirstPackOpensFromTheHomeScreenAtItsFirstLevel) {
  ToHome(GetParam().missions, GetParam().isTest);
  Tap("Home/Modes/Mode 5");
  sim->StepSeconds(3);
  EXPECT_TRUE(IsPlayingIQ(1));
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(5), 1);
  EXPECT_EQ(Controller::Instance->iqPack, 0);
}

INSTANTIATE_TEST_SUITE_P(Unlocks, IQPackOpens, ::testing::Values(PackCase{150, false}, PackCase{12, true}));

TEST_F(IQPack, AClosedPackSaysWhenItOpens) {
  ToHome(12, false);
  Tap("Home/Modes/Mode 5");
  sim->StepSeconds(1);
  ASSERT_TRUE(MessagePanel::Instance->IsShowing());
  EXPECT_EQ(MessagePanel::Instance->shownMessage, "THIS MODE WILL BE UNLOCKED AT LEVEL 150");
  EXPECT_NE(GameController::Instance->currentMode, 5);
  EXPECT_EQ(GameController::Instance->playCount, 0);
}

// An IQ level's hint, once unlocked, is a line of its own in the player's language.
TEST_F(IQPack, TheHintOfAnIQLevelSaysSomethingInEveryLanguage) {
  ToHome(150, false);
  Tap("Home/Modes/Mode 5");
  sim->StepSeconds(4);  // the level has faded in: the HUD takes taps
  ASSERT_TRUE(IsPlayingIQ(1));
  PrefInfo::SetHint(1, 5, true);
  auto& loc = qm::Localization::Default();
  for (const auto& lang : loc.languages()) {
    SCOPED_TRACE(lang.code);
    loc.SetLanguage(lang.code);
    Tap("Panels/Game UI/Bottom/Hint");
    sim->StepSeconds(0.5f);
    ASSERT_TRUE(MessagePanel::Instance->IsShowing());
    const std::string hint = loc.Get("/Quest/Hint1");
    EXPECT_NE(hint, "/Quest/Hint1");
    EXPECT_NE(MessagePanel::Instance->shownMessage.find(hint), std::string::npos);
    MessagePanel::Instance->Hide();
    sim->StepSeconds(0.5f);
  }
  loc.SetLanguage("en");
  // Every level of the mode has one.
  for (int level = 1; level <= LevelManager::Instance->GetTotalLevel(5); ++level)
    EXPECT_NE(loc.Get("/Quest/Hint" + std::to_string(level)), "/Quest/Hint" + std::to_string(level)) << level;
}

}  // namespace
