/*
 * Drops, pushes and sets off bombs and a potion in a small physics level, then judges them by what
 * is left: which pieces are inactive, who is dead and which sounds were played. Each case builds a
 * new level, so its counts start from zero. Explode does not act at once; it only sets the piece
 * off, so the tests run some frames before they look at the outcome.
 */
#include <gtest/gtest.h>

#include "engine/platform/services/RecordingVibration.h"
#include "game/modes/Gold.h"
#include "game/objects/Bomb.h"
#include "game/objects/DeadPotion.h"
#include "tests/game/objects/PieceFixture.h"

using namespace quill;

namespace {

constexpr const char* BlastA = "audio/recipes/bomb_explode.json";
constexpr const char* BlastB = "audio/recipes/bomb_explode_2.json";
constexpr const char* Knock = "audio/recipes/bomb_knock.json";
constexpr const char* Crash = "audio/recipes/wall_crash.json";
// The height of a bomb's centre when it rests on the floor at y = 0. A bomb placed at this plus h
// therefore falls exactly h.
constexpr float BombRadius = 0.19f;

struct BombLevel : test::PieceLevel {
  Bomb* PlaceBomb(qm::Vec2 centre) { return Piece<Bomb>("prefabs/bomb.json", centre); }
  // A blast may play either clip, so only the sum tells how many blasts there were.
  int Blasts() const { return Plays(BlastA) + Plays(BlastB); }
};

TEST(Bomb, ABombDroppedHardExplodesAndAGentleKnockOnlyClinks) {
  // Speeds at the floor from the height fallen: v = sqrt(2 g h).
  struct Case {
    float speed;
    bool explodes;
    int knocks;
  };
  // An explosion replaces the knock, so the fastest case expects none, and the slowest landing is
  // too soft to be heard at all.
  for (const Case& c : {Case{5.0f, true, 0}, Case{3.0f, false, 1}, Case{1.0f, false, 0}}) {
    SCOPED_TRACE(c.speed);
    BombLevel level;
    // The formula turned round to give h: 5 units a second needs a fall of 25 / 19.62 = 1.27
    // units, 3 needs 0.46 and 1 needs 0.05. Even the longest fall takes about half a second, well
    // within the run below.
    const float height = c.speed * c.speed / (2 * 9.81f);
    Bomb* bomb = level.PlaceBomb({0, BombRadius + height});
    level.Run(1.5f);
    EXPECT_EQ(!bomb->gameObject->activeSelf(), c.explodes);
    EXPECT_EQ(level.Blasts(), c.explodes ? 1 : 0);
    EXPECT_EQ(level.Plays(Knock), c.knocks);
  }
}

TEST(Bomb, KnocksSoundAtMostOnceASecond) {
  BombLevel level;
  Bomb* bomb = level.PlaceBomb({0, BombRadius + 0.46f});
  // Lifted and let fall again: it lands at 3 units a second each time.
  auto fall = [&] {
    bomb->GetComponent<qm::Rigidbody2D>()->SetPosition({0, BombRadius + 0.46f});
    bomb->GetComponent<qm::Rigidbody2D>()->SetVelocity({0, 0});
    // A body that has come to rest may be asleep and would not start to fall.
    bomb->GetComponent<qm::Rigidbody2D>()->WakeUp();
    level.Run(0.4f);
  };
  level.Run(0.4f);
  EXPECT_EQ(level.Plays(Knock), 1);
  fall();
  EXPECT_EQ(level.Plays(Knock), 1) << "a second knock within the second is silent";
  // The landings come at about 0.3, 0.7 and 1.6 seconds. The third is more than a second after the
  // first but only 0.9 after the second, so a silent knock must not restart the second of quiet.
  level.Run(0.5f);
  fall();
  EXPECT_EQ(level.Plays(Knock), 2);
  EXPECT_EQ(level.Volume(Knock), 0.8f);
  EXPECT_TRUE(bomb->gameObject->activeSelf());
}

TEST(Bomb, ABombTouchingTheHeroBlowsUpAndKillsIt) {
  BombLevel level;
  Hero* hero = level.StillHero({0, 0});
  Bomb* bomb = level.PlaceBomb({0.6f, BombRadius});
  level.Run(0.05f);
  // One unit a second is far below the speed that explodes a bomb on the floor, so it is touching
  // the hero that sets it off and not the force of the impact.
  bomb->GetComponent<qm::Rigidbody2D>()->SetVelocity({-1, 0});
  level.Run(1.0f);
  EXPECT_FALSE(bomb->gameObject->activeSelf());
  EXPECT_EQ(level.Blasts(), 1);
  EXPECT_TRUE(hero->isDead);
  EXPECT_EQ(level.map->loseCount, 1);
}

TEST(Bomb, HeroesOutOfReachOrBehindAWallSurvive) {
  struct Case {
    const char* what;
    float heroX;
    bool isWalled;
    bool dies;
  };
  for (const Case& c : {Case{"in reach", 0.9f, false, true}, Case{"out of reach", 2.2f, false, false},
                        Case{"behind a stone wall", 0.9f, true, false}}) {
    SCOPED_TRACE(c.what);
    BombLevel level;
    Hero* hero = level.StillHero({c.heroX, 0});
    // The wall stands between the bomb at 0 and the hero at 0.9 and reaches from the floor to 1.2.
    // The hero's place is the same as in the first case, so only the wall can save it.
    if (c.isWalled) test::Box("Ground", {0.5f, 0.6f}, {0.1f, 1.2f});
    Bomb* bomb = level.PlaceBomb({0, BombRadius});
    level.Run(0.1f);
    bomb->Explode();
    level.Run(1.0f);
    EXPECT_EQ(hero->isDead, c.dies);
  }
}

TEST(Bomb, ABlastBreaksAWallOnceTakesCoinsWithoutLosingThemAndThrowsLooseBodies) {
  BombLevel level;
  // Wall to the left, coin above, crate to the right: none of them hides another from the blast.
  qm::GameObject* wall = test::Place("prefabs/broken_wall.json", {-1.0f, 0.5f});
  qm::GameObject* coin = test::Place("prefabs/coin.json", {0, 0.7f});
  qm::GameObject* crate = test::Box("Crate", {0.75f, 0.2f}, {0.4f, 0.4f});
  auto* body = crate->AddComponent<qm::Rigidbody2D>();
  Bomb* bomb = level.PlaceBomb({0, BombRadius});
  level.Run(0.2f);
  ASSERT_TRUE(wall && coin);
  bomb->Explode();
  EXPECT_TRUE(bomb->gameObject->activeSelf()) << "the blast comes a frame later";
  EXPECT_TRUE(bomb->IsSetOff());
  level.game.engine.Frame(1.0f / 60);
  level.game.engine.Frame(1.0f / 60);
  EXPECT_FALSE(bomb->gameObject->activeSelf());
  EXPECT_FALSE(wall->activeSelf());
  EXPECT_EQ(level.Plays(Crash), 1) << "many rays, one wall, one crash";
  EXPECT_FALSE(coin->activeSelf());
  EXPECT_EQ(level.map->totalDestroyedCoin, 0) << "a coin blown away is not a lost coin";
  EXPECT_GT(body->velocity().x, 1.0f) << "the crate is thrown away from the bomb";
  EXPECT_EQ(level.Blasts(), 1);
  ASSERT_EQ(level.game.recording.vibration->vibrations.size(), 1u);
  EXPECT_EQ(level.game.recording.vibration->vibrations[0], 100);
}

TEST(Bomb, LavaOrABladeSetsItOffAndWaterDoesNot) {
  struct Case {
    const char* what;
    bool explodes;
  };
  for (const Case& c : {Case{"lava", true}, Case{"saw", true}, Case{"water", false}}) {
    SCOPED_TRACE(c.what);
    BombLevel level;
    Bomb* bomb = level.PlaceBomb({0, BombRadius});
    level.Run(0.3f);
    if (std::string(c.what) == "saw") {
      qm::GameObject* saw = test::Box("Saw", {0.6f, 0.2f}, {0.3f, 0.3f});
      // A kinematic body keeps its set speed, with no gravity and no push back from the bomb. The
      // gap of 0.26 units closes in about a quarter of a second.
      saw->AddComponent<qm::Rigidbody2D>()->bodyType = qm::RigidbodyType2D::Kinematic;
      saw->GetComponent<qm::Rigidbody2D>()->SetVelocity({-1, 0});
    } else {
      level.Drop({0, 0.8f}, std::string(c.what) == "lava");
    }
    level.Run(1.0f);
    EXPECT_EQ(!bomb->gameObject->activeSelf(), c.explodes);
  }
}

TEST(DeadPotion, ThePotionKillsOnlyTheFirstCreatureOnEachRay) {
  test::PieceLevel level;
  // Two heroes in a row to the right, one to the left; a wall between the potion and a fourth.
  Hero* near = level.StillHero({0.5f, 0});
  Hero* behind = level.StillHero({1.1f, 0});
  Hero* left = level.StillHero({-0.6f, 0});
  // The shelf's top is at 1.3 + 0.05 = 1.35, just where the fourth hero is placed, so a ray going
  // up from the potion meets the shelf first.
  test::Box("Ground", {0.1f, 1.3f}, {0.6f, 0.1f});
  Hero* above = level.StillHero({0.1f, 1.35f});
  auto* potion = level.Piece<DeadPotion>("prefabs/dead_potion.json", {0, 0.27f});
  ASSERT_TRUE(potion);
  level.Run(0.2f);
  potion->Explode();
  // Three frames are only 0.05 seconds: long enough for the blast, too short for a delayed death
  // to pass the checks below.
  level.game.engine.Frame(1.0f / 60);
  level.game.engine.Frame(1.0f / 60);
  level.game.engine.Frame(1.0f / 60);
  EXPECT_FALSE(potion->gameObject->activeSelf());
  EXPECT_TRUE(near->isDead) << "the potion kills at once, without the usual delay";
  EXPECT_TRUE(left->isDead);
  EXPECT_FALSE(behind->isDead) << "hidden behind the first hero";
  EXPECT_FALSE(above->isDead) << "shielded by the shelf";
  EXPECT_EQ(level.Plays("audio/recipes/potion_shatter.json"), 1);
  EXPECT_EQ(level.Volume("audio/recipes/lava_hiss.json"), 1.0f);
  EXPECT_EQ(level.Plays(BlastA), 0) << "no bomb blast";
}

}  // namespace
