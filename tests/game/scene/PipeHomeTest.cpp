/*
 * Checks that winning normal level 16 opens the treasure mode, and that its button leads to the
 * first pipe level. Progress is written first, then the game is loaded, and the canvas is looked
 * up last because the path helpers search below it. From there the test taps the mode button and a
 * grid entry, waiting after each, and looks at the controller and the map it selected.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ShippedGame.h"
#include "engine/input/InputSimulator.h"
#include "engine/input/InputSystem.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/Controller.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/modes/PipeLevelMap.h"
#include "game/progress/PrefInfo.h"
#include "game/ui/Home.h"
#include "game/ui/ModeButton.h"

using namespace quill;

namespace {

// The shipped game on a phone-sized screen, a finger on its canvas.
struct PhoneScreens {
  PhoneScreens() {
    game.engine.GetSystem<qm::InputSystem>();
    game.engine.GetSystem<qm::RenderSystem>().SetDevice(std::make_unique<qm::NullRenderDevice>(540, 960));
    sim = std::make_unique<qm::InputSimulator>(game.engine);
  }
  qm::GameObject* Obj(const std::string& path) const { return canvas->gameObject->FindChild(path); }
  bool Shows(const std::string& path) const {
    qm::GameObject* o = Obj(path);
    return o && o->activeInHierarchy();
  }
  void Tap(const std::string& path) {
    qm::GameObject* o = Obj(path);
    ASSERT_TRUE(o && o->activeInHierarchy()) << path << " is not on screen";
    qm::Vec2 c[4];
    o->GetComponent<qm::RectTransform>()->GetCanvasCorners(c);
    sim->Press(canvas->CanvasToScreen((c[0] + c[2]) * 0.5f), 1);
    sim->Step();
    sim->Release(1);
    sim->Step();
  }
  test::ShippedGame game;
  std::unique_ptr<qm::InputSimulator> sim;
  // Null until the test has loaded the game and found the canvas; Obj, Shows and Tap all go
  // through it and must not be called earlier.
  qm::Canvas* canvas = nullptr;
};

TEST(PipeHome, OnceNormalLevelSixteenIsWonTheTreasureButtonShowsFiveLevelsAndPlaysTheFirstPipeLevel) {
  PhoneScreens s;
  // Shown normal level 16 is the second round of mission 6 (missions of 2, 3, 3, 3, 3, 3 rounds).
  PrefInfo::SetTotalUnlockedLevel(6, 0);
  // Missions 1 to 5 hold 2 + 3 + 3 + 3 + 3 = 14 rounds, so rounds 0 and 1 of mission 6 are shown
  // as levels 15 and 16. The third round stays unfinished.
  PrefInfo::SetRoundFinished(6, 0, 0, true);
  PrefInfo::SetRoundFinished(6, 0, 1, true);
  s.game.Load();
  ASSERT_TRUE(Controller::Instance);
  Controller::Instance->isTest = false;
  s.canvas = qm::GameObject::Find("Canvas")->GetComponent<qm::Canvas>();
  s.sim->StepSeconds(1.0f);
  ASSERT_TRUE(Home::Instance && Home::Instance->gameObject->activeInHierarchy());
  ASSERT_TRUE(s.Shows("Home/Modes/Mode 1"));
  ModeButton* button = s.Obj("Home/Modes/Mode 1")->GetComponent<ModeButton>();
  ASSERT_TRUE(button);
  EXPECT_TRUE(button->canSelect) << "the first five treasure levels open at normal level 16";
  ASSERT_TRUE(button->text);
  EXPECT_EQ(button->text->text, "00/05") << "none won of the five open";

  s.Tap("Home/Modes/Mode 1");
  s.sim->StepSeconds(0.4f);
  const std::string grid = "Panels/Level Challenge Panel";
  ASSERT_TRUE(s.Shows(grid + "/Window/Open"));
  s.Tap(grid + "/Window/Open/Grid/Level 1");
  s.sim->StepSeconds(3.5f);
  GameController* gc = GameController::Instance;
  ASSERT_TRUE(gc);
  EXPECT_EQ(gc->currentMode, 1);
  EXPECT_EQ(gc->currentLevel, 1);
  // The cast gives null for any other kind of map, so the assertion below also proves that a pipe
  // level was selected.
  auto* map = dynamic_cast<PipeLevelMap*>(gc->levelManager->selectedLevelMap.get());
  ASSERT_TRUE(map) << "Pipe/Level 1 is being played";
  ASSERT_TRUE(map->Pieces());
  EXPECT_TRUE(map->Pieces()->FindChild("Coin Pipe/Hose/End"));
}

}  // namespace
