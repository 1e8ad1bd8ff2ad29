// The game scene a player runs (scenes/game.json over the shipped assets): every manager the
// game talks to is whole, and a shipped losing move shows and sounds like a loss.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "../GameTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fx/EffectManager.h"
#include "game/fx/SoundManager.h"
#include "game/flow/NormalLevelMap.h"
#include "game/input/TouchPin.h"
#include "game/modes/HandTut.h"
#include "game/modes/LiquidSpawner.h"
#include "game/modes/WaterLevelMap.h"
#include "game/modes/RockSpawner.h"
#include "game/replay/Solution.h"
#include "game/replay/SolutionPlayer.h"
#include "game/ui/Fader.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"

using namespace quill;

namespace {

struct ShippedGame {
  ShippedGame() {
    qm::Random::InitState(3);
    qm::Assets::SetRoot(QM_ASSETS_DIR);
    qm::Prefab::ClearFileCache();
    qm::Resources::UnloadAll();
    recording = qm::Services::InstallRecording();
  }
  void Load() {
    std::vector<std::string> errors;
    ASSERT_TRUE(qm::Prefab::LoadSceneFile("scenes/game.json", errors));
    for (auto& e : errors) ADD_FAILURE() << e;
    for (int i = 0; i < 120; ++i) engine.Frame(1.0f / 60);  // the managers have started
  }
  test::TempStore store;
  qm::Engine engine;
  qm::RecordingServices recording;
};

TEST(ShippedScene, EveryEffectKindIsPooledWithBothFireworkShows) {
  ShippedGame game;
  game.Load();
  EffectManager* fx = EffectManager::Instance;
  ASSERT_TRUE(fx);
  for (int kind = 0; kind <= 15; ++kind) {
    SCOPED_TRACE(kind);
    ASSERT_LT(static_cast<size_t>(kind), fx->list.size());
    EXPECT_FALSE(fx->list[static_cast<size_t>(kind)].empty()) << "no copies pooled";
    EXPECT_TRUE(fx->Get(kind)) << "no free effect of this kind";
  }
  ASSERT_FALSE(fx->fireworks.empty());
  ASSERT_FALSE(fx->fireworks2.empty());
  for (auto& show : {fx->fireworks, fx->fireworks2})
    for (auto& ps : show) EXPECT_TRUE(ps) << "a firework reference leads nowhere";
}

TEST(ShippedScene, TheBackdropAndTheAmbientParticlesAreThere) {
  ShippedGame game;
  game.Load();
  BackGroundManager* bg = BackGroundManager::Instance;
  ASSERT_TRUE(bg);
  ASSERT_TRUE(bg->backGroundImg) << "the backdrop has no renderer";
  EXPECT_TRUE(bg->backGroundImg->sprite) << "the backdrop draws nothing";
  ASSERT_TRUE(GameController::Instance);
  EXPECT_TRUE(GameController::Instance->ps) << "the normal mode's ambient particles are not in the scene";
  EXPECT_TRUE(HandTut::Instance) << "the hint hand is not in the scene";
}

TEST(ShippedScene, EverySoundNameAndSetIsBackedByAClip) {
  ShippedGame game;
  game.Load();
  ASSERT_TRUE(SoundManager::Instance);
  SoundPrefab* catalogue = SoundManager::Instance->soundPrefab.get();
  ASSERT_TRUE(catalogue);
  for (int i = 0; i < SFXCount; ++i) {
    const auto name = static_cast<SFX>(i);
    if (name == SFX::unused12) continue;
    SCOPED_TRACE(SoundPrefab::Name(name));
    auto clip = catalogue->GetClip(name);
    ASSERT_TRUE(clip) << "no clip";
    EXPECT_GT(clip->length(), 0.0f);
  }
  for (auto* set : {&catalogue->coinClips, &catalogue->coinDestroyClips, &catalogue->killClips, &catalogue->winClips,
                    &catalogue->smallWinClips, &catalogue->loseClips, &catalogue->waterClips, &catalogue->lavaClips}) {
    EXPECT_FALSE(set->empty());
    for (auto& clip : *set) EXPECT_TRUE(clip);
  }
  ASSERT_TRUE(RockSpawner::Instance);
  EXPECT_FALSE(RockSpawner::Instance->lavaOnWaterSFXs.empty()) << "rocks form in silence";
  for (auto& clip : RockSpawner::Instance->lavaOnWaterSFXs) EXPECT_TRUE(clip);
}

TEST(ShippedScene, TheLavaLoopIsSilentOnTheHomeScreen) {
  ShippedGame game;
  game.Load();
  for (int i = 0; i < 120; ++i) game.engine.Frame(1.0f / 60);
  ASSERT_TRUE(SoundManager::Instance && SoundManager::Instance->lavaSource);
  EXPECT_FALSE(SoundManager::Instance->lavaSource->isPlaying());
}

// The shipped mission 1's losing move: the lava pin first. The hero burns where the player sees
// it (the burn and death effects are taken from their pools) and the lose clip is asked for.
TEST(ShippedScene, ALosingReplayShowsTheDeathAndPlaysTheLoseSound) {
  ShippedGame game;
  std::vector<std::string> errors;
  auto solution = Solution::Read(qm::Assets::FullPath("solutions/Block/Level 1/round 1.json"), errors);
  ASSERT_TRUE(solution) << (errors.empty() ? "" : errors.front());
  auto replay = std::find_if(solution->replays.begin(), solution->replays.end(),
                             [](const Solution::Replay& r) { return r.expect == Solution::Verdict::Lose; });
  ASSERT_NE(replay, solution->replays.end());
  SolutionPlayer player(game.engine, *solution, *replay);
  ASSERT_TRUE(player.Start(errors)) << (errors.empty() ? "" : errors.front());
  std::set<int> kindsSeen;
  while (player.Step()) {
    if (!EffectManager::Instance) continue;
    const auto& list = EffectManager::Instance->list;
    for (size_t kind = 0; kind < list.size(); ++kind)
      for (auto& copy : list[kind])
        if (copy && copy->IsUsing()) kindsSeen.insert(static_cast<int>(kind));
  }
  ASSERT_EQ(player.verdict(), Solution::Verdict::Lose);
  EXPECT_TRUE(kindsSeen.count(0)) << "no burn effect";
  EXPECT_TRUE(kindsSeen.count(2)) << "no death effect";
  SoundManager* sound = SoundManager::Instance;
  ASSERT_TRUE(sound && sound->soundPrefab);
  std::set<std::string> loseClips;
  for (auto& clip : sound->soundPrefab->loseClips) loseClips.insert(clip.Path());
  const bool isLoseSoundAsked = std::any_of(sound->effects.begin(), sound->effects.end(),
                                            [&](const SoundManager::Played& p) { return loseClips.count(p.clip) > 0; });
  EXPECT_TRUE(isLoseSoundAsked);
}

}  // namespace

namespace {

// Mission 1's first round teaches the pull: its swipe hint shows when the round is set up and
// goes at the first drag; the hint hand points at the pin where the player sees it.
TEST(ShippedScene, MissionOneTeachesThePullAndTheHintHandPointsAtThePin) {
  ShippedGame game;
  std::vector<std::string> errors;
  auto solution = Solution::Read(qm::Assets::FullPath("solutions/Block/Level 1/round 0.json"), errors);
  ASSERT_TRUE(solution) << (errors.empty() ? "" : errors.front());
  const Solution::Replay& replay = solution->replays.front();
  ASSERT_EQ(replay.expect, Solution::Verdict::Win);
  SolutionPlayer player(game.engine, *solution, replay);
  ASSERT_TRUE(player.Start(errors)) << (errors.empty() ? "" : errors.front());
  while (!player.isRoundStarted() && player.Step()) {
  }
  ASSERT_TRUE(player.isRoundStarted());
  auto* mission = dynamic_cast<NormalLevelMap*>(GameController::Instance->levelManager->selectedLevelMap.get());
  ASSERT_TRUE(mission && mission->currentMap);
  auto* round = dynamic_cast<WaterLevelMap*>(mission->currentMap.get());
  ASSERT_TRUE(round);
  ASSERT_TRUE(round->tutObj) << "mission 1 has no tutorial";
  EXPECT_TRUE(round->tutObj->activeInHierarchy());

  auto pins = round->gameObject->GetComponentsInChildren<TouchPin>(false);
  ASSERT_EQ(pins.size(), 1u);
  round->ShowHint();
  ASSERT_TRUE(HandTut::Instance && HandTut::Instance->gameObject->activeInHierarchy());
  const qm::Vec3 hand = HandTut::Instance->transform->position(), pin = pins[0]->transform->position();
  EXPECT_NEAR(hand.x, pin.x, 0.01f);
  EXPECT_NEAR(hand.y, pin.y, 0.01f);
  EXPECT_GT(std::abs(pin.x) + std::abs(pin.y), 1.0f) << "the pin is away from the origin, so the test tells";

  while (player.Step() && player.seconds() < 1.5f) {
  }
  EXPECT_FALSE(round->tutObj->activeInHierarchy()) << "the first drag hides the tutorial";
}

}  // namespace

namespace {

// Mission 1's second round holds lava; starting the mission on its first round must not wake
// it: no lava sound, no emitter holding drops for a round that is not played.
TEST(ShippedScene, StartingAMissionWakesOnlyTheRoundPlayed) {
  ShippedGame game;
  std::vector<std::string> errors;
  auto solution = Solution::Read(qm::Assets::FullPath("solutions/Block/Level 1/round 0.json"), errors);
  ASSERT_TRUE(solution) << (errors.empty() ? "" : errors.front());
  SolutionPlayer player(game.engine, *solution, solution->replays.front());
  ASSERT_TRUE(player.Start(errors)) << (errors.empty() ? "" : errors.front());
  while (!player.isRoundStarted() && player.Step()) {
  }
  ASSERT_TRUE(player.isRoundStarted());
  for (int i = 0; i < 30; ++i) player.Step();
  SoundManager* sound = SoundManager::Instance;
  ASSERT_TRUE(sound);
  for (auto& played : sound->effects) EXPECT_NE(played.clip, "lavaAppear") << "a hidden round's lava woke";
  EXPECT_TRUE(qm::GameObject::FindObjectsOfType<LiquidSpawner>().empty()) << "a hidden round's liquid is awake";
}

}  // namespace

namespace {

// Lava's fill (#F2662B) and its outline (#FFC23A): warm, bright, with little blue.
bool IsLava(const uint8_t* p) { return p[0] > 200 && p[1] > 80 && p[1] < 210 && p[2] < 90; }

// Counted between the HUD's top bar and its bottom buttons (some of them are orange too).
int LavaPixels(const qm::Texture& image) {
  int n = 0;
  for (int y = image.height() / 8; y < image.height() * 3 / 4; ++y)
    for (int x = 0; x < image.width(); ++x) n += IsLava(image.Pixel(x, y)) ? 1 : 0;
  return n;
}

// Rounds change behind the fader: at its full moment nothing of the world shows, the liquid
// drawn by its own camera included.
TEST(ShippedScene, NoLiquidShowsThroughTheFullFader) {
  ShippedGame game;
  auto& render = game.engine.GetSystem<qm::RenderSystem>();
  render.SetDevice(qm::SdlRenderDevice::Offscreen(270, 480));
  std::vector<std::string> errors;
  auto solution = Solution::Read(qm::Assets::FullPath("solutions/Block/Level 1/round 1.json"), errors);
  ASSERT_TRUE(solution) << (errors.empty() ? "" : errors.front());
  Solution::Replay idle = solution->replays.front();
  idle.actions.clear();  // nobody touches anything
  idle.timeLimit = 30;
  SolutionPlayer player(game.engine, *solution, idle);
  ASSERT_TRUE(player.Start(errors)) << (errors.empty() ? "" : errors.front());
  while (!player.isRoundStarted() && player.Step()) {
  }
  ASSERT_TRUE(player.isRoundStarted());
  while (player.seconds() < 1.5f) player.Step();
  auto before = render.Capture();
  ASSERT_GT(LavaPixels(*before), 200) << "the round's lava is on screen before the fade";

  ASSERT_TRUE(Fader::Instance);
  Fader::Instance->Fade();
  for (int i = 0; i < 300 && !Fader::Instance->isFull; ++i) player.Step();
  ASSERT_TRUE(Fader::Instance->isFull);
  auto image = render.Capture();
  EXPECT_EQ(LavaPixels(*image), 0) << "lava drawn over the fader";
  // Between the HUD's top bar and its bottom buttons the screen is the fader's night-blue card,
  // far darker than the round was.
  auto brightness = [](const qm::Texture& t) {
    double sum = 0;
    for (int y = t.height() / 8; y < t.height() * 3 / 4; ++y)
      for (int x = 0; x < t.width(); ++x) sum += t.Pixel(x, y)[0] + t.Pixel(x, y)[1] + t.Pixel(x, y)[2];
    return sum / (3.0 * t.width() * (t.height() * 3 / 4 - t.height() / 8));
  };
  EXPECT_LT(brightness(*image), 70);
  EXPECT_LT(brightness(*image), brightness(*before) * 0.6) << "the world shows through the card";
}

}  // namespace
