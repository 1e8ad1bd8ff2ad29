/*
 * Runs the shipped dragon prefab in a small level and watches its flames, its sounds and what it
 * burns. The fixture sets a one second wait before any frame runs with the dragon in place, so
 * both tests can count time from zero. One test steps through the breathing cycle, the other puts
 * a victim in the fire's path.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/render/ParticleSystem.h"
#include "game/actors/Dragon.h"
#include "game/actors/DragonFire.h"
#include "game/actors/Goblin.h"
#include "game/objects/TreasureChest.h"
#include "tests/game/actors/CreatureFixture.h"

using namespace quill;

namespace {

// A dragon at the right, breathing to its left along the floor.
struct DragonLevel : test::CreatureLevel {
  explicit DragonLevel(float fireTime = 2.5f) {
    qm::GameObject* go = Place("prefabs/dragon.json", {1.5f, 0});
    dragon = go->GetComponent<Dragon>();
    dragon->fireTime = fireTime;
    dragon->waitTime = 1;
    flames = go->GetComponentInChildren<qm::ParticleSystem>();
  }
  // Asks the audio system's recorder, whereas the base level's Plays counts the sound manager's
  // own effects.
  int PlaysOf(const std::string& clip) {
    return static_cast<int>(game.engine.GetSystem<qm::AudioSystem>().recorder()->PlaysOf(clip).size());
  }
  Dragon* dragon = nullptr;
  qm::ParticleSystem* flames = nullptr;
};

TEST(Dragon, BreathesInItsRhythmAndIsSilentFromTenSeconds) {
  struct Case {
    float fireTime;
    bool heard;
  };
  for (const Case& c : {Case{2.5f, true}, Case{10, false}}) {
    SCOPED_TRACE(c.fireTime);
    DragonLevel level(c.fireTime);
    level.Run(0.9f);
    EXPECT_FALSE(level.flames->isEmitting());
    level.Run(0.2f);
    EXPECT_TRUE(level.flames->isEmitting());
    EXPECT_EQ(level.PlaysOf("flame_start"), c.heard ? 1 : 0);
    level.Run(0.5f);
    EXPECT_EQ(level.PlaysOf("flame_loop"), c.heard ? 1 : 0);
    // With 2.5 seconds of fire the blast runs from 1 to 3.5 and the next starts at 4.5, so the
    // looks at 3.8 and 4.8 fall in the pause and the second blast. The ten second case would still
    // be burning, so it stops at 1.6.
    if (c.fireTime < 5) {
      level.Run(2.2f);  // the blast is over, the pause has begun
      EXPECT_FALSE(level.flames->isEmitting());
      EXPECT_EQ(level.PlaysOf("flame_off"), 1);
      level.Run(1);
      EXPECT_TRUE(level.flames->isEmitting());
    }
  }
}

// A goblin or a chest in front of its mouth, with or without a wall in between.
TEST(Dragon, ItsFlamesBurnTheFirstThingInTheirWayUnlessAWallStandsBetween) {
  struct Case {
    const char* prefab;
    bool walled;
  };
  for (const Case& c : {Case{"prefabs/goblin.json", false}, Case{"prefabs/goblin.json", true}, Case{"prefabs/chest.json", false}}) {
    SCOPED_TRACE(std::string(c.prefab) + (c.walled ? " behind a wall" : ""));
    DragonLevel level;
    qm::GameObject* go = level.Place(c.prefab, {-0.3f, 0});
    // The long timer keeps the goblin from setting off, so it stays in the fire's path.
    if (auto* g = go->GetComponent<Goblin>()) g->timer = 1000;
    // The wall covers x from 0.2 to 0.4, between the victim at -0.3 and the dragon at 1.5.
    if (c.walled) level.Box("Ground", {0.3f, 1}, {0.2f, 2});
    auto* victim = go->GetComponent<Character>();
    level.Run(1.5f);
    EXPECT_EQ(victim->isDead, !c.walled);
    if (!c.walled) {
      EXPECT_EQ(level.map->loseCount, dynamic_cast<TreasureChest*>(victim) ? 1 : 0);
    }
  }
}

}  // namespace
