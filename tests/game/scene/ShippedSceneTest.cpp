// The game scene a player runs (scenes/game.json over the shipped assets): every manager the
// game talks to is whole, and shipped rounds show and sound as they should.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "ShippedGame.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/NormalLevelMap.h"
#include "game/fx/EffectManager.h"
#include "game/fx/SoundManager.h"
#include "game/input/TouchPin.h"
#include "game/modes/HandTut.h"
#include "game/modes/LiquidSpawner.h"
#include "game/modes/RockSpawner.h"
#include "game/modes/WaterLevelMap.h"

using namespace quill;
using test::ShippedGame;
using test::ShippedRoundPlay;

namespace {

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
  ShippedRoundPlay play(game, "Level 1/round 1", ShippedRoundPlay::Input::LosingMove);
  ASSERT_TRUE(play.Start());
  std::set<int> kindsSeen;
  while (play.Player().Step()) {
    if (!EffectManager::Instance) continue;
    const auto& list = EffectManager::Instance->list;
    for (size_t kind = 0; kind < list.size(); ++kind)
      for (auto& copy : list[kind])
        if (copy && copy->IsUsing()) kindsSeen.insert(static_cast<int>(kind));
  }
  ASSERT_EQ(play.Player().verdict(), Solution::Verdict::Lose);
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

// Mission 1's first round teaches the pull: its swipe hint shows when the round is set up and
// goes at the first drag; the hint hand points at the pin where the player sees it.
TEST(ShippedScene, MissionOneTeachesThePullAndTheHintHandPointsAtThePin) {
  ShippedGame game;
  ShippedRoundPlay play(game, "Level 1/round 0", ShippedRoundPlay::Input::Solution);
  ASSERT_TRUE(play.Start());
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

  play.PlayUntil(1.5f);
  EXPECT_FALSE(round->tutObj->activeInHierarchy()) << "the first drag hides the tutorial";
}

// Mission 1's second round holds lava; starting the mission on its first round must not wake
// it: no lava sound, no emitter holding drops for a round that is not played.
TEST(ShippedScene, StartingAMissionWakesOnlyTheRoundPlayed) {
  ShippedGame game;
  ShippedRoundPlay play(game, "Level 1/round 0", ShippedRoundPlay::Input::Idle);
  ASSERT_TRUE(play.Start());
  play.PlayUntil(0.5f);
  SoundManager* sound = SoundManager::Instance;
  ASSERT_TRUE(sound);
  for (auto& played : sound->effects) EXPECT_NE(played.clip, "lavaAppear") << "a hidden round's lava woke";
  EXPECT_TRUE(qm::GameObject::FindObjectsOfType<LiquidSpawner>().empty()) << "a hidden round's liquid is awake";
}

}  // namespace
