/*
 * Wins level 1 of a mode in the shipped game, going from the home screen through the level grid by
 * simulated finger presses. Game owns the engine, a temporary store and the simulated finger;
 * PlayLevelOneFromHome sets the progress that shows the modes, loads the scene, and then
 * alternates taps with waits so that each screen or block has time to react. Both tests share that
 * path and differ in mode, first block, number of taps and the pause between them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../GameTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/InputSimulator.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/Hero.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/modes/BlockLevelMap.h"
#include "game/modes/TowerMode.h"
#include "game/objects/WoodBlock.h"
#include "game/progress/PrefInfo.h"
#include "game/ui/Home.h"

using namespace quill;

namespace modebuttons {

// The shipped game on a small offscreen phone, played with finger presses on its screens and
// on the level itself.
struct Game {
  // The fixed seed makes runs repeatable, and emptying the prefab and resource caches keeps assets
  // loaded by an earlier test out of this one.
  Game() {
    qm::Random::InitState(7);
    qm::Assets::SetRoot(QM_ASSETS_DIR);
    qm::Prefab::ClearFileCache();
    qm::Resources::UnloadAll();
    recording = qm::Services::InstallRecording();
    engine.GetSystem<qm::InputSystem>();
    engine.GetSystem<qm::RenderSystem>().SetDevice(qm::SdlRenderDevice::Offscreen(135, 240));
    sim = std::make_unique<qm::InputSimulator>(engine);
  }
  // The time scale is static and outlives the engine, so it is put back for the next test.
  ~Game() { qm::Time::timeScale = 1; }
  void TapUI(qm::GameObject* o) {
    ASSERT_TRUE(o && o->activeInHierarchy());
    auto* canvas = qm::GameObject::Find("Canvas")->GetComponent<qm::Canvas>();
    qm::Vec2 c[4];
    // Corners 0 and 2 are opposite each other, so half their sum is the centre of the control.
    o->GetComponent<qm::RectTransform>()->GetCanvasCorners(c);
    sim->Press(canvas->CanvasToScreen((c[0] + c[2]) * 0.5f), 1);
    // The press gets a frame of its own before the release, so the game sees the finger down and
    // then up.
    sim->Step();
    sim->Release(1);
    sim->Step();
  }
  void TapWorld(qm::Vec2 at) {
    sim->PressWorld(at, 1);
    sim->Step();
    sim->Release(1);
    sim->Step();
  }
  // Members are built in this order and destroyed in reverse: the store outlasts the engine, and
  // the engine outlasts the finger that works on it.
  test::TempStore store;
  qm::Engine engine;
  qm::RecordingServices recording;
  std::unique_ptr<qm::InputSimulator> sim;
};

WoodBlock* BlockNamed(const std::string& name) {
  for (WoodBlock* b : qm::GameObject::FindObjectsOfType<WoodBlock>())
    if (b->gameObject->name == name) return b;
  return nullptr;
}

// From the home screen's mode button through the level grid into level 1, which is then won
// with the player's taps on its wooden blocks.
void PlayLevelOneFromHome(int mode, const std::string& firstBlock, int taps, float between) {
  Game game;
  PrefInfo::SetTotalUnlockedLevel(10, 0);  // the modes show from normal level 10
  std::vector<std::string> errors;
  ASSERT_TRUE(qm::Prefab::LoadSceneFile("scenes/game.json", errors));
  game.sim->StepSeconds(2.0f);
  ASSERT_TRUE(Home::Instance && Home::Instance->gameObject->activeInHierarchy());
  game.TapUI(Home::Instance->gameObject->FindChild("Modes/Mode " + std::to_string(mode)));
  game.sim->StepSeconds(0.5f);
  qm::GameObject* grid = qm::GameObject::Find("Panels");
  ASSERT_TRUE(grid);
  game.TapUI(grid->FindChild("Level Challenge Panel/Window/Open/Grid/Level 1"));
  game.sim->StepSeconds(5.0f);
  GameController* gc = GameController::Instance;
  ASSERT_EQ(gc->currentMode, mode);
  ASSERT_EQ(gc->currentLevel, 1);
  LevelMap* map = gc->levelManager->selectedLevelMap.get();
  ASSERT_TRUE(map);
  // The first tap goes to firstBlock and tap i to "Block i+1", so tower mode works from Block 1 up
  // to Block 17 at most. An early win ends the taps.
  for (int i = 0; i < taps && !gc->isLevelDone; ++i) {
    WoodBlock* b = i == 0 ? BlockNamed(firstBlock) : BlockNamed("Block " + std::to_string(i + 1));
    ASSERT_TRUE(b) << "tap " << i;
    game.TapWorld(qm::Vec2(b->transform->position()));
    // The pause must be long enough for the tapped block to go, as the next line expects it
    // inactive.
    game.sim->StepSeconds(between);
    EXPECT_FALSE(b->gameObject->activeSelf()) << "tap " << i << " left the block standing";
  }
  // Gives the coins and the hero up to 600 more frames to finish after the last tap.
  for (int i = 0; i < 600 && !gc->isLevelDone; ++i) game.sim->Step();
  EXPECT_TRUE(gc->isLevelDone) << "coins taken: " << qm::GameObject::FindObjectOfType<Hero>()->totalCoin << " hero at " << qm::GameObject::FindObjectOfType<Hero>()->transform->position().x;
  ASSERT_TRUE(qm::GameObject::FindObjectOfType<Hero>());
  EXPECT_FALSE(qm::GameObject::FindObjectOfType<Hero>()->isDead) << "won, not lost";
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(mode), 2) << "the win opened level 2";
}

TEST(ModeButtons, BlockModeLevelOneIsPlayedFromTheHomeScreen) { PlayLevelOneFromHome(3, "Coin Bin Plug", 1, 0.2f); }

TEST(ModeButtons, TowerModeLevelOneIsPlayedFromTheHomeScreen) { PlayLevelOneFromHome(2, "Block 1", 17, 0.6f); }

}  // namespace modebuttons
