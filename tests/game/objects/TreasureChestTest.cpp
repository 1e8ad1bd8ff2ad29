#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/CircleCollider2D.h"
#include "game/modes/LiquidDrop.h"
#include "tests/game/RecordingMap.h"
#include "tests/game/objects/ChestFixture.h"

using namespace quill;

namespace {

// A chest on the floor beside a hero, in a level whose map hears the verdicts. The hero keeps
// its eyes shut, so it never runs over to open the chest by itself.
struct ChestLevel : test::ChestScene {
  explicit ChestLevel(const char* prefab = "prefabs/chest.json", qm::Vec2 at = {0, 0}) {
    map = qm::GameObject::Create("Map")->AddComponent<test::RecordingMap>();
    game.levelManager->selectedLevelMap = map;
    hero = MakeHero({-1.5f, 0});
    hero->timer = 1000;
    chest = Chest(prefab, at);
    game.engine.Frame(1.0f / 60);
  }
  // A drop of water or lava let fall onto the chest.
  void Drop(bool magma) {
    qm::GameObject* drop = qm::GameObject::Create("Drop");
    drop->SetActive(false);
    drop->tag = LiquidDrop::Tag;
    drop->transform->localPosition = qm::Vec3(qm::Vec2(chest->transform->position()) + qm::Vec2{0, 1.2f});
    drop->AddComponent<qm::Rigidbody2D>();
    drop->AddComponent<qm::CircleCollider2D>()->radius = 0.1f;
    drop->AddComponent<LiquidDrop>()->isMagma = magma;
    drop->SetActive(true);
  }
  bool HeroIsSad() const { return !hero->isActive && hero->CurrentAnimation().rfind("lose", 0) == 0; }

  test::RecordingMap* map = nullptr;
  Hero* hero = nullptr;
  TreasureChest* chest = nullptr;
};

TEST(TreasureChest, ThePrefabsAreChestsTheHeroCanFindAndOpen) {
  struct Case {
    const char* prefab;
    const char* tag;
    bool isBomb;
  };
  for (const Case& c : {Case{"prefabs/chest.json", "Chest", false}, Case{"prefabs/bomb_chest.json", "BombChest", true}}) {
    SCOPED_TRACE(c.prefab);
    ChestLevel level(c.prefab);
    ASSERT_TRUE(level.chest);
    EXPECT_EQ(level.chest->gameObject->tag, c.tag);
    EXPECT_EQ(level.chest->isBomb, c.isBomb);
    EXPECT_EQ(level.chest->GetRB()->bodyType, qm::RigidbodyType2D::Dynamic);
    ASSERT_TRUE(level.chest->anim);
    for (const std::string& name : {level.chest->idle, level.chest->open, level.chest->openLight})
      EXPECT_TRUE(level.chest->anim->HasAnimation(name)) << name;
    EXPECT_EQ(test::ChestScene::Animation(level.chest), "chest/idle");
    ASSERT_TRUE(level.chest->sr);
    EXPECT_TRUE(level.chest->sr->currentSprite());
    EXPECT_FALSE(level.chest->sr->enabled());  // only the breaking effects show the picture
    EXPECT_EQ(level.chest->joySFX.Path(), test::JoyClip);
    EXPECT_EQ(level.chest->hurtSFX.Path(), test::HurtClip);
    // About 0.8 wide, standing on its feet.
    qm::Bounds2D box = level.chest->GetComponent<qm::BoxCollider2D>()->bounds();
    EXPECT_NEAR(box.size().x, 0.8f, 0.05f);
    EXPECT_NEAR(box.min.y, 0, 0.02f);
  }
}

TEST(TreasureChest, LavaBurnsItAndLosesTheLevelUnlessItIsTrappedOrAlreadyWon) {
  struct Case {
    const char* name;
    const char* prefab;
    bool magma, opened;
    bool dies, loses;
  };
  const Case cases[] = {
      {"lava", "prefabs/chest.json", true, false, true, true},
      {"water", "prefabs/chest.json", false, false, false, false},
      {"lava on a trapped chest", "prefabs/bomb_chest.json", true, false, true, false},
      {"lava on an opened chest", "prefabs/chest.json", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChestLevel level(c.prefab);
    if (c.opened) level.chest->Rescue();
    const float authoredMass = level.chest->GetRB()->mass;
    level.Drop(c.magma);
    level.game.engine.RunSeconds(1.5f);
    EXPECT_EQ(level.chest->isDead, c.dies);
    EXPECT_EQ(level.map->loseCount, c.loses ? 1 : 0);
    EXPECT_EQ(level.HeroIsSad(), c.loses);
    EXPECT_EQ(level.Volume("smoke"), c.dies ? 0.5f : -1);
    EXPECT_TRUE(level.chest->gameObject->activeSelf());  // it burns where it stands
    EXPECT_EQ(level.chest->GetRB()->mass, c.dies ? 10 : authoredMass);
    EXPECT_EQ(level.chest->gameObject->layer, c.dies ? Hero::DeadLayer : 0);
  }
}

TEST(TreasureChest, ItDiesOnceWhicheverWayItIsKilled) {
  struct Case {
    const char* name;
    void (*kill)(TreasureChest*);
    float before;  // seconds after the blow that it is still whole
    float smoke;   // -1: no smoke
  };
  const Case cases[] = {
      {"burnt", [](TreasureChest* c) { c->Burn(); }, 0, 0.3f},
      {"killed from beside it", [](TreasureChest* c) { c->Kill(qm::Vec3{1, 0}); }, 0.5f, -1},
      {"struck down", [](TreasureChest* c) { c->Die("die(red)"); }, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChestLevel level;
    c.kill(level.chest);
    if (c.before > 0) {
      level.game.engine.RunSeconds(c.before);
      EXPECT_FALSE(level.chest->isDead);
    }
    level.game.engine.RunSeconds(0.2f);
    EXPECT_TRUE(level.chest->isDead);
    EXPECT_EQ(level.Volume("smoke"), c.smoke);
    // Every later blow finds it dead.
    c.kill(level.chest);
    level.chest->Die("die(red)");
    level.chest->Kill(qm::Vec3{});
    level.game.engine.RunSeconds(0.7f);
    EXPECT_EQ(level.map->loseCount, 1);
    EXPECT_TRUE(level.HeroIsSad());
    // A dead chest is no longer to be opened.
    level.chest->Rescue();
    EXPECT_FALSE(level.chest->isOpened);
  }
}

TEST(TreasureChest, ALavaPoolSwallowsItOnceAndTheLevelIsLost) {
  struct Case {
    const char* name;
    const char* prefab;
    bool opened, loses;
  };
  const Case cases[] = {
      {"a chest", "prefabs/chest.json", false, true},
      // Unlike a lava drop, the pool takes the trap with the level.
      {"a trapped chest", "prefabs/bomb_chest.json", false, true},
      {"an opened chest", "prefabs/chest.json", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChestLevel level(c.prefab, {0, 2});
    if (c.opened) level.chest->Rescue();
    qm::GameObject* pool = test::Box("Magma", {0, 0.4f}, {2, 0.8f}, true);
    level.game.engine.RunSeconds(1.5f);
    EXPECT_TRUE(level.chest->isDead);
    EXPECT_FALSE(level.chest->gameObject->activeSelf());
    EXPECT_EQ(level.map->loseCount, c.loses ? 1 : 0);
    EXPECT_EQ(level.Plays(test::HurtClip), 1);
    EXPECT_EQ(level.Volume(test::HurtClip), 0.5f);
    // It is gone: the pool touching it again changes nothing.
    level.chest->OnTriggerEnter2D(pool->GetComponent<qm::Collider2D>());
    EXPECT_EQ(level.map->loseCount, c.loses ? 1 : 0);
    EXPECT_EQ(level.Plays(test::HurtClip), 1);
  }
}

TEST(TreasureChest, OnlyAPoolTaggedMagmaSwallowsIt) {
  ChestLevel level("prefabs/chest.json", {0, 2});
  test::Box("Untagged", {0, 0.4f}, {2, 0.8f}, true);
  level.game.engine.RunSeconds(1.5f);
  EXPECT_FALSE(level.chest->isDead);
  EXPECT_TRUE(level.chest->gameObject->activeSelf());
  EXPECT_EQ(level.map->loseCount, 0);
}

// Floating, so that nothing but the chest itself turns it.
struct FloatingChest : ChestLevel {
  explicit FloatingChest(float tilt) : ChestLevel("prefabs/chest.json", {0, 3}) {
    chest->GetRB()->gravityScale = 0;
    chest->GetRB()->SetRotation(tilt);
    game.engine.Frame(1.0f / 60);
  }
};

TEST(TreasureChest, ATiltedChestRightsItselfBeforeTheLidOpens) {
  struct Case {
    float tilt;
    bool rights;
    float stays;  // the tilt it keeps when it does not right itself
  };
  const Case cases[] = {{30, true, 0}, {-30, true, 0}, {330, true, 0}, {-200, true, 0},
                        {11, true, 0}, {10, false, 10}, {5, false, 5}, {-5, false, -5}};
  for (const Case& c : cases) {
    SCOPED_TRACE("tilted by " + std::to_string(c.tilt));
    FloatingChest level(c.tilt);
    level.chest->Rescue();
    ASSERT_TRUE(level.chest->isOpened);
    level.game.engine.RunSeconds(0.5f);
    EXPECT_EQ(test::ChestScene::Animation(level.chest), "chest/idle");  // the lid is still shut
    if (c.rights)
      EXPECT_LE(std::abs(level.chest->Tilt()), TreasureChest::UprightTo);
    else
      EXPECT_NEAR(level.chest->Tilt(), c.stays, 1e-3f);
    level.game.engine.RunSeconds(0.55f);
    EXPECT_EQ(test::ChestScene::Animation(level.chest), "chest/open");
    EXPECT_EQ(level.Plays(test::JoyClip), 1);
    EXPECT_EQ(level.Volume(test::JoyClip), 1);
    // Once upright enough it leaves itself be.
    float settled = level.chest->Tilt();
    level.game.engine.RunSeconds(0.3f);
    EXPECT_NEAR(level.chest->Tilt(), settled, 1e-3f);
  }
}

TEST(TreasureChest, ItRightsItselfAFifthOfTheWayEachFrameTheShortWayRound) {
  struct Case {
    float tilt;
    float lean;  // the same tilt, the short way round
    int frames;  // until it is within 5°
  };
  for (const Case& c : {Case{30, 30, 9}, Case{330, -30, 9}, Case{-200, 160, 16}, Case{400, 40, 10}}) {
    SCOPED_TRACE("tilted by " + std::to_string(c.tilt));
    FloatingChest level(c.tilt);
    level.chest->Rescue();
    // The first step is taken at once, then one a frame.
    float expected = c.lean * 0.8f;
    EXPECT_NEAR(level.chest->Tilt(), expected, 1e-3f);
    for (int frame = 1; frame < c.frames; ++frame) {
      level.game.engine.Frame(1.0f / 60);
      expected *= 0.8f;
      EXPECT_NEAR(level.chest->Tilt(), expected, 1e-3f) << "frame " << frame;
    }
    EXPECT_LE(std::abs(expected), TreasureChest::UprightTo);
    EXPECT_GT(std::abs(expected / 0.8f), TreasureChest::UprightTo);
    level.game.engine.RunFrames(3);
    EXPECT_NEAR(level.chest->Tilt(), expected, 1e-3f);
  }
}

TEST(TreasureChest, OpeningAnOpenedChestDoesNothing) {
  ChestLevel level;
  level.chest->Rescue();
  level.game.engine.RunSeconds(1.2f);
  ASSERT_EQ(test::ChestScene::Animation(level.chest), "chest/open");
  level.chest->Rescue();
  // A second opening would start the lid again a second from now; the first one glows on.
  level.game.engine.RunSeconds(1.2f);
  EXPECT_EQ(test::ChestScene::Animation(level.chest), "chest/open_light");
  EXPECT_EQ(level.Plays(test::JoyClip), 1);
  EXPECT_EQ(level.map->loseCount, 0);
}

TEST(TreasureChest, ItThudsWhenItLandsHardOnTheGround) {
  for (float height : {1.5f, 0.0f}) {
    SCOPED_TRACE("dropped from " + std::to_string(height));
    ChestLevel level("prefabs/chest.json", {0, height});
    level.game.engine.RunSeconds(1.5f);
    EXPECT_EQ(level.Plays("drop"), height > 0 ? 1 : 0);
    EXPECT_FALSE(level.chest->isDead);
  }
}

}  // namespace
