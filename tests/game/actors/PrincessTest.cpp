/*
 * Checks what kills the princess, what protects her, how she celebrates a rescue and how a plant
 * lures her away. PrincessLevel supplies a running level with her at the origin, and the tests
 * either call her methods directly or let the physics bring things to her. Her death is read from
 * isDead and from the map's loseCount, which goes up by one when she dies.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "game/actors/Plant.h"
#include "game/actors/Princess.h"
#include "tests/game/actors/CreatureFixture.h"

using namespace quill;

namespace {

// A CreatureLevel with the princess in it and one frame already run. The member's nullptr
// initializer takes effect before the constructor body, so the pointer set there stays.
struct PrincessLevel : test::CreatureLevel {
  PrincessLevel() {
    princess = Make<Princess>("prefabs/princess.json", {0, 0});
    game.engine.Frame(1.0f / 60);
  }
  std::string Anim() const { return Animation(princess->anim.get()); }
  Princess* princess = nullptr;
};

// What a chest landing on her does, read as the contact's first point: its impulse and where.
TEST(Princess, AChestLandingOnHerAtImpulseThreeFromAboveKillsHer) {
  struct Case {
    const char* name;
    float impulse;
    float pointY;  // of the contact's first point, her feet at 0
    bool dies;
  };
  const Case cases[] = {{"exactly 3 from above", 3.0f, 0.8f, true},
                        {"2.9 from above", 2.9f, 0.8f, false},
                        {"3 at her feet", 3.0f, -0.05f, false},
                        {"hard from above", 8.0f, 0.9f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrincessLevel level;
    // The chest lies 3 units away and does not touch her. React is handed the impulse and contact
    // point instead, which allows exact values on both sides of the limit: 3.0 at height 0.8
    // kills, 2.9 at the same height does not, and 3.0 just below her feet does not either.
    qm::GameObject* chest = level.Box("Chest", {3, 0.3f}, {0.8f, 0.56f});
    level.princess->React(chest, c.impulse, {0.1f, c.pointY}, nullptr);
    EXPECT_EQ(level.princess->isDead, c.dies);
    EXPECT_EQ(level.map->loseCount, c.dies ? 1 : 0);
    if (c.dies) {
      EXPECT_EQ(level.Anim(), "die(red)");
      EXPECT_FALSE(level.princess->GetRB()->simulated);
      EXPECT_EQ(level.map->zoomInCharacter.get(), level.princess);
    }
  }
}

TEST(Princess, OnceTheLevelIsDecidedNothingKillsHer) {
  PrincessLevel level;
  level.game.gameController->isLevelDone = true;
  level.Box("Saw", {0, 1.3f}, {0.3f, 0.3f}, 2);
  level.Run(1);
  EXPECT_FALSE(level.princess->isDead);
  EXPECT_EQ(level.map->loseCount, 0);
}

TEST(Princess, RescuedSheCelebratesASecondLaterUnlessSheDiedMeanwhile) {
  for (bool diesMeanwhile : {false, true}) {
    SCOPED_TRACE(diesMeanwhile ? "dies meanwhile" : "rescued");
    PrincessLevel level;
    Hero* hero = level.MakeHero({-1, 0});
    level.Run(0.1f);
    level.princess->Rescue();
    level.Run(0.5f);
    if (diesMeanwhile) level.princess->Burn();
    // Adds up to 1.1 s since Rescue, just past the one second after which she celebrates. Burn
    // came at 0.5 s, so in that case the celebration must not replace her death animation.
    level.Run(0.6f);
    if (diesMeanwhile) {
      EXPECT_EQ(level.Anim(), "die(red)");
      // rfind with position 0 tests for a prefix, so an animation whose name starts with "lose"
      // passes.
      EXPECT_EQ(hero->CurrentAnimation().rfind("lose", 0), 0u);
    } else {
      EXPECT_EQ(level.Anim(), "thaoxich");
      EXPECT_EQ(level.Plays("audio/recipes/princess_joy.json"), 1);
      level.Run(2.5f);
      EXPECT_EQ(level.Anim(), "win_loop");
    }
  }
}

// A plant two steps away, with or without a wall between.
TEST(Princess, APlantInHerSightLuresHerToItsJaws) {
  for (bool walled : {false, true}) {
    SCOPED_TRACE(walled ? "a wall between" : "in sight");
    PrincessLevel level;
    level.Make<Plant>("prefabs/plant.json", {2, 0});
    // The wall spans x 0.9 to 1.1, halfway between her at 0 and the plant at 2.
    if (walled) level.Box("Ground", {1, 1}, {0.2f, 2});
    level.Run(2.5f);
    EXPECT_EQ(level.princess->foundGold, !walled);
    if (!walled) {
      EXPECT_EQ(level.Plays("audio/recipes/hypnosis.json"), 1);
    }
    level.Run(3);
    EXPECT_EQ(level.princess->isDead, !walled);
    EXPECT_EQ(level.map->loseCount, walled ? 0 : 1);
    if (walled) {
      EXPECT_EQ(level.Anim(), "idle");
    }
  }
}

}  // namespace
