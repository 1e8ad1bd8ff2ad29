/*
 * Tests how the hero reacts to blows, hazards, coins, chests and attackers, and what the map and
 * the sound log hear of it. Most cases hand the hero a made-up contact through React, which gives
 * exact impulses and heights; the falling rock and the liquid drop go through real physics
 * instead. Verdicts are read from the recording map's counters. Death and winning stay with a
 * hero, so cases that need a fresh one build a new level.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/actors/Hero.h"
#include "game/modes/LiquidDrop.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/RecordingMap.h"
#include "tests/game/actors/HeroFixture.h"

using namespace quill;

namespace {

// A hero on a floor in a level of the given mode whose map hears the verdicts.
struct HeroLevel {
  // The map is selected and the floor laid before the hero is made, and one frame has run by the
  // time a test gets it.
  explicit HeroLevel(int mode = 0, qm::Vec2 feet = {0, 0}) {
    qm::Assets::SetRoot(QM_ASSETS_DIR);  // the real hero skeleton
    game.gameController->currentMode = mode;
    map = qm::GameObject::Create("Map")->AddComponent<test::RecordingMap>();
    game.levelManager->selectedLevelMap = map;
    test::MakeFloor();
    hero = test::MakeHero(feet);
    game.engine.Frame(1.0f / 60);
  }
  qm::Vec2 Body() const { return hero->GetRB()->position(); }
  // Returns the volume of the first logged effect with this clip, or -1 if it was not played,
  // which cannot be mistaken for a silent 0.
  float Volume(const std::string& clip) const {
    for (auto& e : game.sound->effects)
      if (e.clip == clip) return e.volume;
    return -1;
  }
  // A contact with an object of `tag`, the largest impulse `impulse`, its first point `above`
  // the body position.
  void Touch(const char* tag, float impulse, float above) {
    // The other object is never placed next to the hero: only its tag, the impulse and the contact
    // point describe the hit. Heights count from the body position, which is at the feet.
    qm::GameObject* other = qm::GameObject::Create(tag);
    other->tag = tag;
    hero->React({other, impulse, qm::Vec2{Body().x, Body().y + above}}, nullptr);
  }

  test::GameScene game{{}};
  test::RecordingMap* map = nullptr;
  Hero* hero = nullptr;
};

// Rocks, weights and swords crush at an impulse of 4.5 landing more than 0.3 above the body; a
// chest at 5 and more than 0.4 above, except in the tower mode; a falling sword cuts above 2
// and more than 0.4 above.
TEST(Hero, WhatFallsOnItKillsByItsOwnImpulseAndHeight) {
  struct Case {
    const char* tag;
    int mode;
    float impulse, above;
    bool kills;
  };
  // The rows sit on both sides of each limit: the impulse limits of 4.5 and 5 are inclusive, the
  // heights and the blade's 2 are not. A sword has two ways to kill, so 4.5 at 0.31 crushes and
  // 2.01 at 0.41 cuts, while 3 at 0.4 is too weak for the first and too low for the second.
  const Case cases[] = {
      {"Rock", 0, 4.5f, 0.31f, true},   {"Rock", 0, 4.5f, 0.3f, false},   {"Rock", 0, 4.49f, 0.8f, false},
      {"Rock", 0, 20, 0.2f, false},     {"Weight", 0, 4.5f, 0.31f, true}, {"Sword", 0, 4.5f, 0.31f, true},
      {"Untagged", 0, 50, 0.8f, false},
      {"Chest", 0, 5, 0.41f, true},     {"Chest", 0, 5, 0.4f, false},     {"Chest", 0, 4.99f, 0.8f, false},
      {"Chest", 1, 5, 0.41f, true},     {"Chest", 2, 50, 0.8f, false},    {"BombChest", 0, 5, 0.41f, true},
      {"Sword", 0, 2.01f, 0.41f, true}, {"Sword", 0, 2, 0.8f, false},     {"Sword", 0, 3, 0.4f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " in mode " + std::to_string(c.mode) + " " + std::to_string(c.impulse) +
                 " at " + std::to_string(c.above));
    HeroLevel level(c.mode);
    level.Touch(c.tag, c.impulse, c.above);
    EXPECT_EQ(level.hero->isDead, c.kills);
    EXPECT_EQ(level.map->loseCount, c.kills ? 1 : 0);
    if (!c.kills) continue;
    EXPECT_EQ(level.hero->CurrentAnimation(), "gethit");
    EXPECT_EQ(level.hero->gameObject->layer, Hero::DeadLayer);
    EXPECT_EQ(level.hero->GetRB()->mass, 10);
    // A blade cuts; everything else thuds.
    const bool isCut = std::string(c.tag) == "Sword" && c.impulse < 4.5f;
    // A sword at 4.5 or more counts as a crushing weight, so it is expected to thud rather than
    // slice.
    EXPECT_EQ(level.Volume(isCut ? "audio/recipes/slice.json" : "bodydropchest"), 0.5f);
    EXPECT_EQ(level.Volume(test::DieClip), 0.5f);
  }
}

TEST(Hero, ARockDroppedOnItsHeadKillsItAndAPebbleAtItsFeetDoesNot) {
  for (bool onHead : {true, false}) {
    SCOPED_TRACE(onHead ? "on the head" : "at the feet");
    HeroLevel level;
    qm::GameObject* rock = qm::GameObject::Create("Rock");
    rock->tag = "Rock";
    // The hero's box is 0.9 high and reaches 0.2 to each side. From y = 3 the rock of radius 0.15
    // falls 3 - 0.15 - 0.9 = 1.95 units onto the head. At x = 0.45 its near edge is at 0.3, 0.1
    // clear of the hero, and it drops only 0.15 to the floor.
    rock->transform->localPosition = onHead ? qm::Vec3{0, 3} : qm::Vec3{0.45f, 0.3f};
    rock->AddComponent<qm::Rigidbody2D>();
    rock->AddComponent<qm::CircleCollider2D>()->radius = 0.15f;
    level.game.engine.RunSeconds(1.5f);
    EXPECT_EQ(level.hero->isDead, onHead);
    EXPECT_EQ(level.map->loseCount, onHead ? 1 : 0);
  }
}

TEST(Hero, AnArmedHeroDiesWithTheArmedVariantOfItsDeath) {
  struct Case {
    bool armed, sword2;
    const char* hazard;  // a tag, or "hoada" for Medusa's stare
    const char* anim;
  };
  const Case cases[] = {
      {false, false, "Saw", "gethit"},           {true, false, "Saw", "gethit_sword"},
      {true, true, "Saw", "gethit_sword2"},      {true, false, "FrostCloud", "die_cold_sword"},
      {true, true, "FrostCloud", "die_cold_sword2"}, {false, false, "ToxicCloud", "gethit_poison"},
      {true, false, "ToxicCloud", "gethit_poison_sword"}, {true, true, "hoada", "hoada_sword2"},
      {false, false, "hoada", "hoada"},
  };
  // The suffix follows the two flags: none unarmed, _sword when armed, _sword2 when isSword2 is
  // set too. Hazards are touched with impulse 0 at height 0, so they kill by tag alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hazard) + (c.armed ? (c.sword2 ? " sword2" : " sword") : ""));
    HeroLevel level;
    level.hero->isCarryingSword = c.armed;
    level.hero->isSword2 = c.sword2;
    if (std::string(c.hazard) == "hoada")
      level.hero->Die("hoada");
    else
      level.Touch(c.hazard, 0, 0);
    EXPECT_TRUE(level.hero->isDead);
    EXPECT_EQ(level.hero->CurrentAnimation(), c.anim);
    EXPECT_EQ(level.map->loseCount, 1);
    // Only deaths by a blow play the hit cries; the others the poison clip.
    bool hit = std::string(c.anim).find("gethit") != std::string::npos;
    // The search for gethit also matches gethit_poison, so deaths in the toxic cloud expect the
    // die clip; only die_cold and hoada expect the poison clip.
    EXPECT_EQ(level.Volume(hit ? test::DieClip : test::PoisonClip), 0.5f);
  }
}

TEST(Hero, ALavaDropBurnsItAndTheMapIsToldItLostWhileWaterDoesNothing) {
  for (bool magma : {true, false}) {
    SCOPED_TRACE(magma ? "lava" : "water");
    HeroLevel level;
    qm::GameObject* drop = qm::GameObject::Create("Drop");
    // Kept inactive until isMagma is set, so the drop is never live with the wrong kind.
    drop->SetActive(false);
    drop->tag = LiquidDrop::Tag;
    drop->transform->localPosition = {0, 2};
    drop->AddComponent<qm::Rigidbody2D>();
    drop->AddComponent<qm::CircleCollider2D>()->radius = 0.1f;
    drop->AddComponent<LiquidDrop>()->isMagma = magma;
    drop->SetActive(true);
    level.game.engine.RunSeconds(1.5f);
    EXPECT_EQ(level.hero->isDead, magma);
    EXPECT_EQ(level.map->loseCount, magma ? 1 : 0);
    EXPECT_EQ(level.Volume("smoke"), magma ? 0.3f : -1);
    if (magma) {
      EXPECT_EQ(level.hero->CurrentAnimation(), "gethit");
    }
  }
}

TEST(Hero, ADeadHeroDiesOnceAndAWonHeroStillFearsTheClouds) {
  HeroLevel level(1);
  level.Touch("Saw", 0, 0);
  // The second hazard would kill a living hero with die_cold; here it must neither add a loss nor
  // replace the first death's animation.
  level.Touch("FrostCloud", 0, 0);
  EXPECT_EQ(level.map->loseCount, 1);
  EXPECT_EQ(level.hero->CurrentAnimation(), "gethit");

  HeroLevel won(1);
  // With the goal reached, a rock far beyond both crushing limits no longer kills, but the cloud
  // still does.
  won.hero->totalCoin = Hero::GoalCoins;
  won.Touch("Rock", 50, 0.8f);
  EXPECT_FALSE(won.hero->isDead);
  won.Touch("ToxicCloud", 0, 0);
  EXPECT_TRUE(won.hero->isDead);
}

TEST(Hero, TheSixteenthCoinWinsAndCoinsTouchingABusyHeroDoNotCount) {
  HeroLevel level(1);
  for (int i = 0; i < 15; ++i) level.Touch("Coin", 0, 0);
  EXPECT_EQ(level.hero->totalCoin, 15);
  EXPECT_EQ(level.map->finishCount, 0);
  // The coin touched while inactive is lost, not saved up: the count stays at 15, and the next one
  // makes 16 and wins.
  level.hero->isActive = false;
  level.Touch("Coin", 0, 0);
  EXPECT_EQ(level.hero->totalCoin, 15);
  level.hero->isActive = true;
  level.Touch("Coin", 0, 0);
  EXPECT_EQ(level.hero->totalCoin, 16);
  EXPECT_EQ(level.map->finishCount, 1);
  EXPECT_EQ(level.hero->CurrentAnimation(), "getcoin");
  EXPECT_EQ(level.Volume(test::WinClip), 1);
}

TEST(Hero, AKillFromAPositionLandsAfterTheDieTimerFacingIt) {
  HeroLevel level;
  // This overload only turns the hero at first; the death must come between 0.5 and 0.7 s later.
  level.hero->Kill(qm::Vec3{2, 0.5f});
  EXPECT_FALSE(level.hero->isDead);
  EXPECT_LT(level.hero->transform->localScale.x, 0);  // turned to the right
  level.game.engine.RunSeconds(0.5f);
  EXPECT_FALSE(level.hero->isDead);
  level.game.engine.RunSeconds(0.2f);
  EXPECT_TRUE(level.hero->isDead);
  EXPECT_EQ(level.hero->CurrentAnimation(), "gethit");
}

}  // namespace

namespace {

// A chest the hero can open: it only notes that it was.
class TestChest : public Princess {
 public:
  int rescues = 0;
  int kills = 0;
  void Kill(qm::Vec3) override { ++kills; }
  void Die(const std::string&) override { isDead = true; }
  void Burn() override {}

 protected:
  // The count rises only when the routine's body runs, so it shows that the rescue was started and
  // not merely requested. The co_return makes this a coroutine and ends it at once.
  qm::Routine DoRescue() override {
    ++rescues;
    co_return;
  }
};

TEST(Hero, ReachingAClosedChestOpensItAndAnOpenOneOnlySaddensIt) {
  for (bool opened : {false, true}) {
    SCOPED_TRACE(opened ? "already open" : "closed");
    HeroLevel level(1);
    qm::GameObject* chest = qm::GameObject::Create("Chest");
    chest->tag = "Chest";
    chest->transform->localPosition = {1, 0.3f};
    auto* c = chest->AddComponent<TestChest>();
    c->isOpened = opened;
    // An impulse of 1 is far below the 5 at which a chest crushes, so the contact counts as
    // reaching it. Open or closed, the coins go to the goal and the hero turns inactive; only the
    // rescue and the animation differ.
    level.hero->React({chest, 1, qm::Vec2{0.2f, 0.3f}}, nullptr);
    EXPECT_EQ(level.hero->totalCoin, Hero::GoalCoins);
    EXPECT_FALSE(level.hero->isActive);
    EXPECT_EQ(c->rescues, opened ? 0 : 1);
    EXPECT_EQ(level.hero->CurrentAnimation(), opened ? "lose" : "key");
    EXPECT_LT(level.hero->transform->localScale.x, 0);  // it faces the chest on its right
    // Nothing else moves it now.
    level.Touch("Coin", 0, 0);
    EXPECT_EQ(level.hero->totalCoin, Hero::GoalCoins);
  }
}

TEST(Hero, ArmedAgainstAMeleeAttackerItStrikesBackAndCarriesOn) {
  HeroLevel level;
  level.hero->isCarryingSword = true;
  qm::GameObject* goblin = qm::GameObject::Create("Goblin");
  goblin->transform->localPosition = {0.6f, 0};
  auto* attacker = goblin->AddComponent<TestChest>();
  // The cast picks the overload that takes the attacker itself, not the one that takes a position.
  // The chest class serves as the attacker because it counts the kills it receives.
  level.hero->Kill(static_cast<Character*>(attacker));
  EXPECT_EQ(level.hero->CurrentAnimation(), "kill_sword2");
  EXPECT_FALSE(level.hero->isActive);
  level.game.engine.RunSeconds(0.8f);
  EXPECT_EQ(level.Volume("audio/recipes/slice.json"), 1);
  EXPECT_EQ(attacker->kills, 1);
  // By 1.8 s after the attack the strike must be over: the hero is active again and back in the
  // armed idle, so it can go on playing.
  level.game.engine.RunSeconds(1.0f);
  EXPECT_TRUE(level.hero->isActive);
  EXPECT_FALSE(level.hero->isDead);
  EXPECT_EQ(level.hero->CurrentAnimation(), "idle_sword");
}

}  // namespace
