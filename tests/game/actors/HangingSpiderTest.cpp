#include <gtest/gtest.h>

#include "game/actors/Spider.h"
#include "game/actors/SpiderMove.h"
#include "game/actors/SpiderThread.h"
#include "tests/game/actors/CreatureFixture.h"

using namespace quill;

namespace {

// The floor's top is at y = 0; the hanging spider's prefab lowers it at 0.5 a second after 1 s.
struct HangingSpider {
  test::CreatureLevel level;
  Spider* spider = nullptr;
  qm::Rigidbody2D* rb = nullptr;
  explicit HangingSpider(qm::Vec2 at) {
    spider = level.Make<Spider>("prefabs/spider_hanging.json", at);
    rb = spider->GetComponent<qm::Rigidbody2D>();
  }
  qm::GameObject* Thread() const { return spider->transform->Find("Thread")->gameObject; }
};

TEST(HangingSpider, HangsStillThenLowersAtItsThreadsPaceWithoutFalling) {
  HangingSpider h({0.5f, 3});
  h.level.Run(0.9f);
  EXPECT_NEAR(h.rb->position().y, 3, 1e-3f);
  h.level.Run(2.1f);
  // Two seconds at half a unit a second: gravity would have taken it a long way further.
  EXPECT_NEAR(h.rb->position().y, 2, 0.03f);
  EXPECT_NEAR(h.rb->position().x, 0.5f, 1e-3f);
  EXPECT_TRUE(h.Thread()->activeInHierarchy());
  EXPECT_EQ(h.rb->bodyType, qm::RigidbodyType2D::Kinematic);
}

TEST(HangingSpider, LetsGoOfItsThreadOnTheFloorAndStandsThere) {
  HangingSpider h({0, 1});
  h.spider->timer = 1000;
  ASSERT_TRUE(h.level.RunUntil([&] { return !h.spider->GetComponent<SpiderThread>()->isHanging; }, 4));
  EXPECT_NEAR(h.rb->position().y, 0, 0.05f);
  EXPECT_EQ(h.rb->bodyType, qm::RigidbodyType2D::Dynamic);
  EXPECT_FALSE(h.Thread()->activeInHierarchy());
  h.level.Run(2);
  // It stays on the floor rather than sinking through it.
  EXPECT_NEAR(h.rb->position().y, 0, 0.05f);
}

TEST(HangingSpider, LandsBesideTheHeroAndBitesIt) {
  test::CreatureLevel level;
  Hero* hero = level.MakeHero({0.55f, 0});
  auto* spider = level.Make<Spider>("prefabs/spider_hanging.json", {0, 1.5f});
  ASSERT_TRUE(level.RunUntil([&] { return hero->isDead; }, 8));
  EXPECT_TRUE(spider->drawSword);
  EXPECT_FALSE(spider->isDead);
  EXPECT_GE(level.map->loseCount, 1);
}

TEST(HangingSpider, LavaOnItsThreadKillsIt) {
  HangingSpider h({0, 2});
  h.level.Drop({0, 2.9f}, true);
  ASSERT_TRUE(h.level.RunUntil([&] { return h.spider->isDead; }, 1.5f));
  EXPECT_EQ(h.spider->CurrentAnimation(), "die");
}

}  // namespace
