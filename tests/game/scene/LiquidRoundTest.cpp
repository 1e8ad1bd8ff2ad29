// Water and lava in a shipped round of the game scene, played through its recorded input: the
// pin holding the water is pulled, the water falls onto the lava below and both turn to rock.
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <map>

#include "ShippedGame.h"
#include "engine/input/InputSimulator.h"
#include "engine/liquid/LiquidWorld.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/modes/LiquidDrop.h"
#include "game/modes/LiquidSpawner.h"
#include "game/ui/GameUI.h"

namespace quill::test {
namespace {

constexpr char Round[] = "Level 2/round 0";

std::vector<LiquidDrop*> DropsInPlay() {
  std::vector<LiquidDrop*> out;
  const qm::LiquidWorld& liquid = qm::LiquidWorld::Get();
  for (LiquidSpawner* body : qm::GameObject::FindObjectsOfType<LiquidSpawner>())
    for (auto& d : body->drops)
      if (LiquidDrop* drop = d.get(); drop && drop->gameObject->activeSelf() && liquid.IsAlive(drop->particle) &&
                                      liquid.IsVisible(drop->particle))
        out.push_back(drop);
  return out;
}

// The first static or kinematic solid piece the drops meet on the way from `from` to `to`.
class SolidOnPath final : public b2RayCastCallback {
 public:
  explicit SolidOnPath(qm::PhysicsWorld& physics) : physics(physics) {}
  float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
    auto* collider = reinterpret_cast<qm::Collider2D*>(f->GetUserData().pointer);
    if (f->IsSensor() || f->GetBody()->GetType() == b2_dynamicBody || !collider ||
        physics.GetIgnoreLayerCollision(qm::LiquidWorld::DefaultLayer, collider->gameObject->layer))
      return -1;
    hit = collider;
    return fraction;
  }
  qm::Collider2D* hit = nullptr;

 private:
  qm::PhysicsWorld& physics;
};

bool InsideASolid(qm::PhysicsWorld& physics, qm::Vec2 p) {
  for (b2Body* b = physics.box2d().GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() == b2_dynamicBody) continue;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      auto* collider = reinterpret_cast<qm::Collider2D*>(f->GetUserData().pointer);
      if (f->IsSensor() || !collider ||
          physics.GetIgnoreLayerCollision(qm::LiquidWorld::DefaultLayer, collider->gameObject->layer))
        continue;
      if (f->TestPoint(b2Vec2(p.x, p.y))) return true;
    }
  }
  return false;
}

// From the pin's pull to the rock: every frame, no drop has crossed or entered a wall, a ledge
// or the pin (still or sliding out), however fast it fell.
TEST(LiquidRound, NoDropPassesThroughAWallOrThePinAsTheWaterFallsOntoTheLava) {
  ShippedGame game;
  ShippedRoundPlay play(game, Round, ShippedRoundPlay::Input::Solution);
  ASSERT_TRUE(play.Start());
  auto& physics = game.engine.GetSystem<qm::PhysicsWorld>();
  std::map<const LiquidDrop*, qm::Vec2> was;
  float fastest = 0;
  int crossings = 0, insides = 0, watched = 0;
  while (play.Player().seconds() < 3.4f && play.Player().Step()) {
    std::map<const LiquidDrop*, qm::Vec2> now;
    for (LiquidDrop* drop : DropsInPlay()) {
      const qm::Vec2 p = qm::LiquidWorld::Get().position(drop->particle);
      fastest = std::max(fastest, qm::LiquidWorld::Get().velocity(drop->particle).Magnitude());
      now[drop] = p;
      ++watched;
      if (InsideASolid(physics, p)) {
        ++insides;
        ADD_FAILURE() << "a drop is inside a solid piece at (" << p.x << ", " << p.y << ")";
      }
      auto before = was.find(drop);
      if (before == was.end() || qm::Vec2::Distance(before->second, p) < 1e-4f) continue;
      SolidOnPath ray(physics);
      physics.box2d().RayCast(&ray, b2Vec2(before->second.x, before->second.y), b2Vec2(p.x, p.y));
      if (ray.hit) {
        ++crossings;
        ADD_FAILURE() << "a drop went from (" << before->second.x << ", " << before->second.y << ") to (" << p.x << ", "
                      << p.y << ") through " << ray.hit->gameObject->name;
      }
    }
    was = std::move(now);
  }
  EXPECT_EQ(crossings, 0);
  EXPECT_EQ(insides, 0);
  EXPECT_GT(watched, 1000) << "the drops were in play";
  // The water falls about three units onto the lava: near the fastest a drop goes in a round.
  EXPECT_GT(fastest, 5.0f);
}

// The water lands on the lava and both bodies turn to rock as they always have; RETRY then
// brings the round back with exactly its own drops, from the same pooled particles.
TEST(LiquidRound, WaterMeetingLavaTurnsToRockAndARetryLeavesNoParticleBehind) {
  ShippedGame game;
  game.Screen(135, 240);
  ShippedRoundPlay play(game, Round, ShippedRoundPlay::Input::Solution);
  ASSERT_TRUE(play.Start());
  qm::LiquidWorld& liquid = qm::LiquidWorld::Get();
  const int dropsOfTheRound = liquid.liveCount();
  ASSERT_GT(dropsOfTheRound, 0);
  const int slots = liquid.poolSize();
  play.PlayUntil(3.2f);

  std::vector<LiquidSpawner*> bodies = qm::GameObject::FindObjectsOfType<LiquidSpawner>();
  ASSERT_EQ(bodies.size(), 2u);
  for (LiquidSpawner* body : bodies) EXPECT_TRUE(body->isRock) << body->gameObject->name << " did not turn";
  int rocks = 0;
  for (qm::GameObject* rock : qm::GameObject::FindGameObjectsWithTag("Rock")) rocks += rock->activeInHierarchy();
  EXPECT_GE(rocks, dropsOfTheRound / 4) << "about six drops in ten leave a rock";
  EXPECT_LT(liquid.liveCount(), dropsOfTheRound / 4) << "the turned drops left the solver";

  qm::InputSimulator finger(game.engine);
  ASSERT_TRUE(GameUI::Instance);
  qm::GameObject* retry = GameUI::Instance->gameObject->FindChild("Bottom/Retry");
  ASSERT_TRUE(retry && retry->activeInHierarchy());
  auto* canvas = qm::GameObject::Find("Canvas")->GetComponent<qm::Canvas>();
  qm::Vec2 corners[4];
  retry->GetComponent<qm::RectTransform>()->GetCanvasCorners(corners);
  finger.Press(canvas->CanvasToScreen((corners[0] + corners[2]) * 0.5f), 1);
  finger.Step();
  finger.Release(1);
  // Long enough for the round to be set up again and its body of water to settle in place.
  finger.StepSeconds(2.5f);

  bodies = qm::GameObject::FindObjectsOfType<LiquidSpawner>();
  ASSERT_EQ(bodies.size(), 2u);
  for (LiquidSpawner* body : bodies) EXPECT_FALSE(body->isRock) << body->gameObject->name << " came back as rock";
  EXPECT_EQ(liquid.liveCount(), dropsOfTheRound) << "drops of the first try are still in the solver, or some are missing";
  EXPECT_EQ(static_cast<int>(DropsInPlay().size()), dropsOfTheRound);
  EXPECT_EQ(liquid.poolSize(), slots) << "the retry made particles instead of reusing the pooled ones";
  int rocksLeft = 0;
  for (qm::GameObject* rock : qm::GameObject::FindGameObjectsWithTag("Rock")) rocksLeft += rock->activeInHierarchy();
  EXPECT_EQ(rocksLeft, 0) << "rocks of the first try are still lying about";
}

}  // namespace
}  // namespace quill::test
