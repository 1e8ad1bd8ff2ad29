// Drops as particles of the liquid solver: what the rest of the game sees of them.
#include <gtest/gtest.h>

#include <map>

#include <box2d/b2_body.h>

#include "LiquidFixture.h"
#include "engine/liquid/LiquidWorld.h"
#include "engine/physics/Collision2D.h"

using namespace quill;
using quill::test::LiquidWorld;

namespace {

// What a piece hears of the drops that reach it.
class Listener : public qm::Component {
 public:
  // Counted per object, so a test can tell one drop heard twice from two drops heard once.
  std::map<const qm::GameObject*, int> enters, triggers;
  int lavaHits = 0;
  void OnCollisionEnter2D(const qm::Collision2D& c) override {
    // Counts whatever lands, the floor included; only lavaHits is limited to lava drops.
    ++enters[c.gameObject];
    if (c.gameObject->CompareTag(LiquidDrop::Tag))
      if (auto* drop = c.gameObject->GetComponent<LiquidDrop>(); drop && drop->isMagma) ++lavaHits;
  }
  void OnTriggerEnter2D(qm::Collider2D* other) override { ++triggers[other->gameObject]; }
};

// The isTrigger flag decides which of the Listener's maps fills: a solid piece gets collision
// enters, a trigger gets trigger enters.
qm::GameObject* Piece(const std::string& name, qm::Vec2 at, qm::Vec2 size, bool isTrigger) {
  auto* go = qm::GameObject::Create(name);
  go->transform->SetPosition(at);
  auto* box = go->AddComponent<qm::BoxCollider2D>();
  box->size = size;
  box->isTrigger = isTrigger;
  go->AddComponent<Listener>();
  return go;
}

TEST(LiquidSolver, EveryDropOutIsAParticleItsObjectFollowsAndItsBodyStaysOutOfBox2D) {
  LiquidWorld world;
  LiquidSpawner* water = world.Body("Water", {0, 0}, 40);
  // Enough frames for every drop to fall below the height 0 around which the body was laid out.
  world.engine.RunFrames(20);
  qm::LiquidWorld& liquid = qm::LiquidWorld::Get();
  // One live particle for each of the 40 drops.
  ASSERT_EQ(liquid.liveCount(), 40);
  for (auto& d : water->drops) {
    ASSERT_TRUE(liquid.IsAlive(d->particle));
    const qm::Vec2 p = liquid.position(d->particle);
    EXPECT_EQ(qm::Vec2(d->transform->position()), p);
    // Either state is accepted, no Box2D body at all or a disabled one, since both keep the drop
    // out of Box2D's simulation.
    const b2Body* body = d->GetComponent<qm::Rigidbody2D>()->body();
    EXPECT_TRUE(!body || !body->IsEnabled()) << "no drop body in Box2D's world";
    EXPECT_TRUE(d->GetComponent<qm::CircleCollider2D>()->fixtures().empty());
    EXPECT_LT(p.y, 0) << "the drops fell";
  }
  EXPECT_EQ(water->surface->dropCount(), 40);
}

TEST(LiquidSolver, APieceTouchedHearsEachDropOnceAsItHeardADropsBody) {
  LiquidWorld world;
  // Lava onto a piece on the left, water through a trigger far on the right.
  qm::GameObject* hero = Piece("Hero", {-3, -2.2f}, {0.8f, 0.6f}, false);
  // Six units from the hero, so the lava and the water do not meet and each listener hears one
  // liquid only.
  qm::GameObject* pad = Piece("Pad", {3, -1}, {0.8f, 0.4f}, true);
  world.Body("Magma", {-3, 0}, 12, {0.5f, 0.3f});
  world.Body("Water", {3, 0}, 20, {0.5f, 0.5f});
  world.engine.RunSeconds(1.5f);
  auto* heard = hero->GetComponent<Listener>();
  EXPECT_GT(heard->lavaHits, 0) << "lava landing on a piece reaches it with the drop's own object";
  // Checks every object heard, so a drop that lost and regained contact would show up as 2.
  for (auto& [drop, n] : heard->enters) EXPECT_EQ(n, 1) << drop->name << " landed once and stayed";
  auto* passed = pad->GetComponent<Listener>();
  // Half of the 20 drops is enough, which leaves room for some to miss the narrow pad.
  EXPECT_GE(passed->triggers.size(), 10u) << "water fell through the trigger";
  for (auto& [drop, n] : passed->triggers) {
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(drop->GetComponent<LiquidDrop>()->isMagma);
  }
}

TEST(LiquidSolver, ARetryLeavesNoParticleBehind) {
  LiquidWorld world;
  LiquidSpawner* water = world.Body("Water", {0, 0}, 60);
  LiquidSpawner* lava = world.Body("Magma", {3, 0}, 30);
  world.engine.RunFrames(10);
  qm::LiquidWorld& liquid = qm::LiquidWorld::Get();
  ASSERT_EQ(liquid.liveCount(), 90);
  // The slot count with both bodies out, 60 + 30 drops, is the mark the second round must not
  // exceed.
  const int slots = liquid.poolSize();
  water->gameObject->SetActive(false);
  lava->gameObject->SetActive(false);
  // One frame passes after the bodies are switched off before the particles are counted as gone.
  world.engine.RunFrames(1);
  EXPECT_EQ(liquid.liveCount(), 0);
  water->gameObject->SetActive(true);
  lava->gameObject->SetActive(true);
  world.engine.RunFrames(1);
  EXPECT_EQ(liquid.liveCount(), 90);
  // If the first round's slots were not given back, the pool would have to grow to hold another
  // 90.
  EXPECT_EQ(liquid.poolSize(), slots) << "the second round pours from the same slots";
}

}  // namespace
