// What a player sees between screens in the shipped game: the loading screen, the level change
// from PLAY, the round fader; and how deaths and won rounds read. Renders are offscreen, small.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "../GameTestSupport.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSimulator.h"
#include "engine/input/InputSystem.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/Hero.h"
#include "game/flow/Controller.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadingScreen.h"
#include "game/flow/NormalLevelMap.h"
#include "game/fx/EffectAbstract.h"
#include "game/fx/EffectManager.h"
#include "game/fx/SoundManager.h"
#include "game/modes/WaterLevelMap.h"
#include "game/replay/Solution.h"
#include "game/replay/SolutionPlayer.h"
#include "game/ui/Fader.h"
#include "game/ui/Home.h"

using namespace quill;

namespace {

// How far a render is from one flat colour: the largest channel spread over the picture.
int Spread(const qm::Texture& image) {
  int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const uint8_t* p = image.Pixel(x, y);
      for (int c = 0; c < 3; ++c) {
        lo[c] = std::min(lo[c], static_cast<int>(p[c]));
        hi[c] = std::max(hi[c], static_cast<int>(p[c]));
      }
    }
  return std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
}

// The mean per-channel difference of two renders of the same size.
double Difference(const qm::Texture& a, const qm::Texture& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      for (int c = 0; c < 3; ++c) sum += std::abs(a.Pixel(x, y)[c] - b.Pixel(x, y)[c]);
  return sum / (3.0 * a.width() * a.height());
}

// The shipped game scene over the shipped assets, on a small offscreen phone screen, played
// with finger presses.
struct Game {
  Game() {
    qm::Random::InitState(5);
    qm::Assets::SetRoot(QM_ASSETS_DIR);
    qm::Prefab::ClearFileCache();
    qm::Resources::UnloadAll();
    recording = qm::Services::InstallRecording();
    engine.GetSystem<qm::InputSystem>();
    render = &engine.GetSystem<qm::RenderSystem>();
    render->SetDevice(qm::SdlRenderDevice::Offscreen(135, 240));
    sim = std::make_unique<qm::InputSimulator>(engine);
  }
  ~Game() { qm::Time::timeScale = 1; }
  void Load(const std::string& scene) {
    std::vector<std::string> errors;
    ASSERT_TRUE(qm::Prefab::LoadSceneFile(scene, errors));
    for (auto& e : errors) ADD_FAILURE() << e;
  }
  void Tap(qm::GameObject* o) {
    ASSERT_TRUE(o && o->activeInHierarchy());
    auto* canvas = qm::GameObject::Find("Canvas")->GetComponent<qm::Canvas>();
    qm::Vec2 c[4];
    o->GetComponent<qm::RectTransform>()->GetCanvasCorners(c);
    sim->Press(canvas->CanvasToScreen((c[0] + c[2]) * 0.5f), 1);
    sim->Step();
    sim->Release(1);
  }
  test::TempStore store;
  qm::Engine engine;
  qm::RecordingServices recording;
  qm::RenderSystem* render = nullptr;
  std::unique_ptr<qm::InputSimulator> sim;
};

// Frames in a row that may look the same before the screen counts as frozen: a quarter second.
constexpr int FrozenFrames = 15;
// A render this close to the one before has not moved.
constexpr double Still = 0.05;
// Below this channel spread a render is one flat colour.
constexpr int Flat = 24;

// PLAY on the home screen to the first frame the round can be played (nothing covers it): every
// frame shows a picture, something moves at least every quarter second, and the HUD never shows
// over an empty screen.
TEST(Transitions, PlayToAPlayableRoundIsNeverBlankOrFrozen) {
  Game game;
  game.Load("scenes/game.json");
  game.sim->StepSeconds(2.0f);
  ASSERT_TRUE(Home::Instance && Home::Instance->gameObject->activeInHierarchy());
  ASSERT_TRUE(Controller::Instance && Controller::Instance->loading);
  qm::GameObject* cover = Controller::Instance->loading.get();
  game.Tap(Home::Instance->gameObject->FindChild("Center/Play"));

  std::shared_ptr<qm::Texture> last;
  int still = 0, frames = 0, worstStill = 0, minSpread = 255;
  bool isLevelUp = false;
  while (frames < 600) {
    game.sim->Step();
    ++frames;
    auto image = game.render->Capture();
    minSpread = std::min(minSpread, Spread(*image));
    if (last) {
      still = Difference(*image, *last) < Still ? still + 1 : 0;
      worstStill = std::max(worstStill, still);
    }
    last = image;
    isLevelUp = isLevelUp || GameController::Instance->levelManager->selectedLevelMap;
    if (isLevelUp && !cover->activeSelf()) break;
  }
  ASSERT_TRUE(isLevelUp) << "the level never came";
  EXPECT_FALSE(cover->activeSelf()) << "the cover never went";
  EXPECT_GT(minSpread, Flat) << "a blank frame";
  EXPECT_LT(worstStill, FrozenFrames) << "the screen stood still for " << worstStill << " frames";
  // The game's waits behind the cover: 1.6 s, 1 s, the set-up, 0.4 s and 0.5 s.
  EXPECT_NEAR(frames / 60.0f, 3.5f, 0.15f);
}

// The loading scene's screen and the game scene's start-up screen are one: the first frame of
// the game scene looks like the last of the loading scene, and the game scene shows no other
// loading screen before the home screen comes.
TEST(Transitions, StartUpShowsOneLoadingScreen) {
  Game game;
  game.Load("scenes/loading.json");
  std::shared_ptr<qm::Texture> lastLoading;
  for (int i = 0; i < 600 && game.engine.activeScene().name == "Loading"; ++i) {
    lastLoading = game.render->Capture();
    game.sim->Step();
  }
  ASSERT_EQ(game.engine.activeScene().name, "Game");
  auto firstGame = game.render->Capture();
  ASSERT_TRUE(lastLoading);
  EXPECT_LT(Difference(*firstGame, *lastLoading), 6.0) << "the game scene opened on another screen";

  std::vector<LoadingScreen*> screens;
  for (int i = 0; i < 240 && !(Home::Instance && Home::Instance->gameObject->activeInHierarchy()); ++i) {
    for (LoadingScreen* s : qm::GameObject::FindObjectsOfType<LoadingScreen>())
      if (std::find(screens.begin(), screens.end(), s) == screens.end()) screens.push_back(s);
    EXPECT_GT(Spread(*game.render->Capture()), Flat);
    game.sim->Step();
  }
  ASSERT_EQ(screens.size(), 1u) << "more than one loading screen showed";
  EXPECT_EQ(screens[0]->gameObject, Controller::Instance->loadingObj.get());
}

// Rounds change behind a card that covers the HUD too; its full moment is a picture that moves.
TEST(Transitions, TheRoundFaderCoversEverythingWithAMovingPicture) {
  Game game;
  std::vector<std::string> errors;
  auto solution = Solution::Read(qm::Assets::FullPath("solutions/Block/Level 1/round 0.json"), errors);
  ASSERT_TRUE(solution);
  Solution::Replay idle = solution->replays.front();
  idle.actions.clear();
  idle.timeLimit = 30;
  SolutionPlayer player(game.engine, *solution, idle);
  ASSERT_TRUE(player.Start(errors));
  while (!player.isRoundStarted() && player.Step()) {
  }
  while (player.seconds() < 1.0f) player.Step();
  auto round = game.render->Capture();
  ASSERT_TRUE(Fader::Instance);
  Fader::Instance->Fade();
  for (int i = 0; i < 300 && !Fader::Instance->isFull; ++i) player.Step();
  ASSERT_TRUE(Fader::Instance->isFull);
  auto full = game.render->Capture();
  player.Step();
  player.Step();
  auto later = game.render->Capture();
  EXPECT_GT(Spread(*full), Flat) << "the covered moment is a flat colour";
  EXPECT_GT(Difference(*full, *later), Still) << "the covered moment stands still";
  // The HUD's top bar is light on the round; under the card the top of the screen is the card's.
  double top = 0;
  for (int y = 0; y < full->height() / 12; ++y)
    for (int x = 0; x < full->width(); ++x) top += full->Pixel(x, y)[0] + full->Pixel(x, y)[1] + full->Pixel(x, y)[2];
  top /= 3.0 * full->width() * (full->height() / 12);
  EXPECT_LT(top, 90) << "something light (the HUD) is drawn over the card";
  EXPECT_GT(Difference(*round, *full), 30.0);
}

// Lava reads as a burn: the burn and death effects come from their pools, the hero's own fire
// plays, the body chars and falls over ("gethit"), and it stays down while the coins go on.
TEST(Transitions, ALavaDeathBurnsTheHeroAndLaysItDown) {
  Game game;
  std::vector<std::string> errors;
  auto solution = Solution::Read(qm::Assets::FullPath("solutions/Block/Level 1/round 1.json"), errors);
  ASSERT_TRUE(solution);
  auto replay = std::find_if(solution->replays.begin(), solution->replays.end(),
                             [](const Solution::Replay& r) { return r.expect == Solution::Verdict::Lose; });
  ASSERT_NE(replay, solution->replays.end());
  SolutionPlayer player(game.engine, *solution, *replay);
  ASSERT_TRUE(player.Start(errors));
  Hero* hero = nullptr;
  bool burnTaken = false, deathTaken = false;
  while (player.Step()) {
    if (!hero) hero = qm::GameObject::FindObjectOfType<Hero>();
    if (!hero || !hero->isDead) continue;
    auto taken = [](int kind) {
      for (auto& copy : EffectManager::Instance->list[static_cast<size_t>(kind)])
        if (copy && copy->IsUsing()) return true;
      return false;
    };
    burnTaken = burnTaken || taken(0);
    deathTaken = deathTaken || taken(2);
  }
  ASSERT_TRUE(hero && hero->isDead);
  EXPECT_TRUE(burnTaken) << "no flames and smoke from the burn effect";
  EXPECT_TRUE(deathTaken);
  ASSERT_TRUE(hero->firePS) << "the hero has no fire of its own";
  EXPECT_TRUE(hero->firePS->IsAlive()) << "the body is not burning";
  EXPECT_EQ(hero->CurrentAnimation(), "gethit");
  const qm::Color c = hero->anim->color;
  EXPECT_LT(c.r + c.g + c.b, 1.5f) << "the body keeps its colours";
  hero->SadFace();  // a coin lost after the death
  EXPECT_EQ(hero->CurrentAnimation(), "gethit") << "the dead hero stood up";
}

// A round won plays its cue at once: the round-done tick, stars over the hero from the effect
// pool, and the coins left in the round sparkle away well before the fade.
TEST(Transitions, AWonRoundPlaysItsCueAndClearsTheLeftoverCoins) {
  Game game;
  std::vector<std::string> errors;
  auto solution = Solution::Read(qm::Assets::FullPath("solutions/Block/Level 1/round 0.json"), errors);
  ASSERT_TRUE(solution);
  SolutionPlayer player(game.engine, *solution, solution->replays.front());
  ASSERT_TRUE(player.Start(errors));
  WaterLevelMap* round = nullptr;
  while (player.Step()) {
    auto* mission = dynamic_cast<NormalLevelMap*>(GameController::Instance->levelManager->selectedLevelMap.get());
    round = mission ? dynamic_cast<WaterLevelMap*>(mission->currentMap.get()) : nullptr;
    if (round && round->isFinished) break;
  }
  ASSERT_TRUE(round && round->isFinished);
  SoundManager* sound = SoundManager::Instance;
  ASSERT_TRUE(sound);
  EXPECT_TRUE(std::any_of(sound->effects.begin(), sound->effects.end(),
                          [&](const SoundManager::Played& p) { return p.clip == round->roundDoneSFX.Path(); }))
      << "no round-done sound";
  EffectAbstract* stars = EffectManager::Instance->list[static_cast<size_t>(WaterLevelMap::RoundDoneEffect)].front();
  EXPECT_TRUE(stars->gameObject->activeInHierarchy()) << "no stars";
  EXPECT_TRUE(stars->IsUsing());
  const qm::Vec3 at = stars->transform->position(), hero = round->hero->transform->position();
  EXPECT_NEAR(at.x, hero.x, 0.3f);
  EXPECT_GT(at.y, hero.y);

  auto coinsLeft = [&] {
    int n = 0;
    for (qm::Transform* t : round->dynamicContent->GetComponentsInChildren<qm::Transform>())
      n += t->gameObject->CompareTag("Coin") ? 1 : 0;
    return n;
  };
  ASSERT_GT(coinsLeft(), 0) << "the round leaves no coins, so the test tells nothing";
  game.sim->StepSeconds(2.0f);
  EXPECT_EQ(coinsLeft(), 0) << "coins left lying about";
  EXPECT_TRUE(round->isFinished);
  EXPECT_FALSE(Fader::Instance->isFading) << "the coins went before the fade";
}

}  // namespace
