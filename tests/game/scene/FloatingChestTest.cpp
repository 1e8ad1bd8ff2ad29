// The shipped chest dropped into a shipped round's pool of water: it plunges, floats back up
// and rides the surface, as a player expects of a wooden chest.
#include <algorithm>

#include "ShippedGame.h"
#include "engine/core/Transform.h"
#include "engine/liquid/LiquidWorld.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/modes/LiquidSpawner.h"

namespace quill::test {
namespace {

// Where a body's drops are, by their centres.
struct PoolBounds {
  float left = 1e9f, right = -1e9f, floor = 1e9f, surface = -1e9f;
};

PoolBounds MeasurePool(const LiquidSpawner& body) {
  std::vector<qm::Vec2> drawn;
  qm::LiquidWorld::Get().CollectBody(body.bodyKey, drawn);
  PoolBounds p;
  for (qm::Vec2 q : drawn) {
    p.left = std::min(p.left, q.x);
    p.right = std::max(p.right, q.x);
    p.floor = std::min(p.floor, q.y);
    p.surface = std::max(p.surface, q.y);
  }
  return p;
}

TEST(FloatingChest, AChestDroppedIntoAPoolOfWaterFloatsUp) {
  ShippedGame game;
  // Nobody pulls the pin: the round's water stays in its basin, a pool at rest.
  ShippedRoundPlay play(game, "Level 5/round 1", ShippedRoundPlay::Input::Idle);
  ASSERT_TRUE(play.Start());
  play.PlayUntil(play.Player().seconds() + 1.5f);
  LiquidSpawner* water = nullptr;
  for (LiquidSpawner* body : qm::GameObject::FindObjectsOfType<LiquidSpawner>())
    if (!body->isMagma) water = body;
  ASSERT_TRUE(water);
  const PoolBounds pool = MeasurePool(*water);
  const float radius = qm::LiquidWorld::Get().particleRadius();
  ASSERT_GT(pool.right - pool.left, 1.0f) << "a pool wide enough for the chest";
  ASSERT_GT(pool.surface - pool.floor, 0.3f) << "and deep enough to sink it";

  std::vector<std::string> errors;
  qm::GameObject* chest = qm::Prefab::LoadFile("prefabs/chest.json", nullptr, errors);
  for (const std::string& e : errors) ADD_FAILURE() << e;
  ASSERT_TRUE(chest);
  chest->transform->SetPosition(qm::Vec3((pool.left + pool.right) / 2, pool.surface + 1.0f, 0));
  auto* body = chest->GetComponent<qm::Rigidbody2D>();
  auto* box = chest->GetComponent<qm::BoxCollider2D>();
  ASSERT_TRUE(body && box);
  const auto bottom = [&] { return body->position().y + box->offset.y - box->size.y / 2 - box->edgeRadius; };
  float lowest = 1e9f;
  const float from = play.Player().seconds();
  while (play.Player().seconds() < from + 4.0f && play.Player().Step()) lowest = std::min(lowest, bottom());

  const PoolBounds now = MeasurePool(*water);
  const float waterTop = now.surface + radius, floorTop = pool.floor - radius;
  EXPECT_GT(bottom(), lowest) << "it came back up after the plunge";
  EXPECT_GT(bottom(), floorTop + 0.25f) << "it rides the water, well off the floor under it (" << floorTop << ")";
  EXPECT_LT(bottom(), waterTop) << "it sits in the water, not on it";
  EXPECT_GT(bottom() + box->size.y, waterTop) << "and shows above the surface";
  EXPECT_GT(body->position().x, pool.left) << "over the pool still";
  EXPECT_LT(body->position().x, pool.right);
}

}  // namespace
}  // namespace quill::test
