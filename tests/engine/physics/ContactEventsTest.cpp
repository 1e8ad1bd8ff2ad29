/*
 * Runs small scenes for a fixed time and checks which collision and trigger callbacks arrived, how
 * often and with what contact data. Objects get their components first, Run then steps the world,
 * and the assertions read what the Recorder components logged on either side of a contact.
 * Parameterised suites vary the direction of a hit, the layer filter and the change made from
 * inside a callback. In that last suite a Reactor alters the scene in mid-dispatch, and Recorders
 * show which events still get through.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/physics/Physics2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace qm::test {
namespace {

class ContactEventsTest : public PhysicsTest {};

TEST_F(ContactEventsTest, DroppedBoxReportsOneEnterWithImpulseAndContactBelow) {
  GameObject* ground = Ground();
  auto* groundLog = ground->AddComponent<Recorder>();
  GameObject* box = Box("Box", {0, 2});
  auto* log = box->AddComponent<Recorder>();
  Run(2);

  ASSERT_EQ(log->Count("enter"), 1);
  const Collision2D& c = log->First("enter")->collision;
  // Collision2D is told from the receiver's view: gameObject and rigidbody are the far side, while
  // otherCollider and otherRigidbody are the receiver's own.
  EXPECT_EQ(c.gameObject, ground);
  EXPECT_EQ(c.otherCollider, box->GetComponent<BoxCollider2D>());
  // The ground has no Rigidbody2D, so the far side's body is null and callbacks must allow for
  // that.
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_EQ(c.otherRigidbody, box->GetComponent<Rigidbody2D>());
  ASSERT_GE(c.contactCount(), 1);
  EXPECT_GT(c.MaxNormalImpulse(), 0.0f);
  // The box's position is read after it has come to rest near 0.5, so the first contact must lie
  // below about 0.1, at its bottom face.
  EXPECT_LT(c.GetContact(0).point.y, box->transform->position().y - 0.4f);
  EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-3f);  // from the ground towards the box
  // Falling 1.5 units at gravity 9.81 gives about 5.4 units a second, well over the bound.
  EXPECT_GT(c.relativeVelocity.y, 3.0f);  // the ground, seen from the falling box, rushes up
  EXPECT_EQ(log->Count("exit"), 0);
  EXPECT_GT(log->Count("stay"), 0);

  ASSERT_EQ(groundLog->Count("enter"), 1);
  // The ground hears the same contact mirrored: the normal and relative velocity change sign, the
  // impulse does not.
  const Collision2D& g = groundLog->First("enter")->collision;
  EXPECT_EQ(g.gameObject, box);
  EXPECT_NEAR(g.GetContact(0).normal.y, -1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(g.MaxNormalImpulse(), c.MaxNormalImpulse());
  EXPECT_NEAR(g.relativeVelocity.y, -c.relativeVelocity.y, 1e-5f);
  EXPECT_NEAR(box->transform->position().y, 0.5f, 0.02f);
}

struct HitCase {
  const char* name;
  Vec2 rockStart;
  Vec2 rockVelocity;
  float rockGravity;
  bool fromAbove;
};

class RockOnCharacterTest : public ContactEventsTest, public ::testing::WithParamInterface<HitCase> {};

// The creatures' crush test: contact point 0 more than 0.3 above the body position.
TEST_P(RockOnCharacterTest, AboveTestTellsATopHitFromASideHit) {
  const HitCase& hc = GetParam();
  Ground();
  GameObject* hero = Box("Hero", {0, 0.5f}, {0.5f, 1});
  // A side hit could tip the hero over, and the height test needs it upright.
  hero->GetComponent<Rigidbody2D>()->freezeRotation = true;
  auto* log = hero->AddComponent<Recorder>();
  GameObject* rock = Ball("Rock", hc.rockStart, 0.25f);
  auto* rb = rock->GetComponent<Rigidbody2D>();
  // With no gravity the side rock keeps its height of 0.5 until it strikes.
  rb->gravityScale = hc.rockGravity;
  rb->mass = 3;
  rb->SetVelocity(hc.rockVelocity);
  Run(0.1f);  // the hero settles on the ground first
  // This drops the hero's own landing. The side rock has covered 0.6 of its 2 units by now, so its
  // hit is still to come.
  log->events.clear();
  Run(1.5f);

  const Recorder::Event* hit = nullptr;
  // The last matching enter wins if the rock bounces and strikes again. The pointer stays good
  // because no step is run after this, so the log no longer grows.
  for (auto& e : log->events)
    if (e.kind == "enter" && e.other == "Rock") hit = &e;
  ASSERT_NE(hit, nullptr);
  const Collision2D& c = hit->collision;
  float heroY = hero->GetComponent<Rigidbody2D>()->position().y;
  EXPECT_GT(c.MaxNormalImpulse(), 0.5f);
  // The hero's centre rests near 0.5, which puts the dividing line at 0.8: a rock on its top face
  // touches near 1.0, one from the side near 0.5.
  EXPECT_EQ(c.GetContact(0).point.y > heroY + 0.3f, hc.fromAbove) << "contact y " << c.GetContact(0).point.y;
}

INSTANTIATE_TEST_SUITE_P(Hits, RockOnCharacterTest,
                         ::testing::Values(HitCase{"FromAbove", {0, 3}, {0, 0}, 1, true},
                                           HitCase{"FromTheSide", {-2, 0.5f}, {6, 0}, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LayerCase {
  const char* name;
  bool ignore;
  bool lands;
};

class LayerMatrixTest : public ContactEventsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMatrixTest, IgnoredLayerPairsPassThrough) {
  World().IgnoreLayerCollision(8, 9, GetParam().ignore);
  // Set as (8, 9) but read as (9, 8): the pair has no order.
  EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(9, 8), GetParam().ignore);
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 8));
  Ground(0, 20, 9);
  GameObject* box = Box("Box", {0, 2}, {1, 1}, 8);
  auto* log = box->AddComponent<Recorder>();
  Run(1.5f);
  EXPECT_EQ(log->Count("enter"), GetParam().lands ? 1 : 0);
  // A landed box rests with its centre at 0.5. An ignored one falls about 11 units in 1.5 s and
  // ends far below the ground.
  EXPECT_EQ(box->transform->position().y > 0.4f, GetParam().lands);
}

INSTANTIATE_TEST_SUITE_P(Layers, LayerMatrixTest,
                         ::testing::Values(LayerCase{"Colliding", false, true}, LayerCase{"Ignored", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactEventsTest, IgnoringALayerPairLetsAnAlreadyRestingBodyFall) {
  Ground(0, 20, 9);
  GameObject* box = Box("Box", {0, 0.5f}, {1, 1}, 8);
  Run(0.5f);
  ASSERT_NEAR(box->transform->position().y, 0.5f, 0.02f);
  // Nothing else disturbs the box, so the filter change alone has to end a contact that already
  // exists.
  Physics2D::IgnoreLayerCollision(8, 9);
  Run(1);
  EXPECT_LT(box->transform->position().y, 0.0f);
}

TEST_F(ContactEventsTest, IgnoredColliderPairPassesThroughButOthersStillCollide) {
  GameObject* ground = Ground();
  GameObject* ghost = Box("Ghost", {0, 2});
  GameObject* solid = Box("Solid", {3, 2});
  Physics2D::IgnoreCollision(ghost->GetComponent<Collider2D>(), ground->GetComponent<Collider2D>());
  // The pair is asked for in the opposite order to the one it was set in.
  EXPECT_TRUE(Physics2D::GetIgnoreCollision(ground->GetComponent<Collider2D>(), ghost->GetComponent<Collider2D>()));
  Run(1.5f);
  EXPECT_LT(ghost->transform->position().y, 0.0f);
  EXPECT_NEAR(solid->transform->position().y, 0.5f, 0.02f);
}

TEST_F(ContactEventsTest, TriggerReportsOneEnterAndOneExitToBothSides) {
  // The ground lies far below the zone, so the ball passes right through the sensor before it
  // lands.
  Ground(-5);
  GameObject* zone = GameObject::Create("Zone");
  zone->transform->localPosition = {0, 1, 0};
  auto* sensor = zone->AddComponent<BoxCollider2D>();
  sensor->size = {2, 0.5f};
  sensor->isTrigger = true;
  auto* zoneLog = zone->AddComponent<Recorder>();
  GameObject* ball = Ball("Ball", {0, 3});
  auto* ballLog = ball->AddComponent<Recorder>();
  Run(2);

  EXPECT_EQ(zoneLog->Count("trigger-enter"), 1);
  EXPECT_EQ(zoneLog->Count("trigger-exit"), 1);
  // The ball crosses the 0.5 high zone at about 6 units a second, or 0.12 a step, so it spends
  // several steps inside.
  EXPECT_GE(zoneLog->Count("trigger-stay"), 1);
  EXPECT_EQ(zoneLog->Count("enter"), 0);
  EXPECT_EQ(zoneLog->First("trigger-enter")->other, "Ball");
  EXPECT_EQ(ballLog->Count("trigger-enter"), 1);
  EXPECT_EQ(ballLog->Count("trigger-exit"), 1);
  EXPECT_EQ(ballLog->Count("enter"), 1);  // then the ground
  EXPECT_LT(ball->transform->position().y, -4.0f);  // a trigger stops nothing
}

TEST_F(ContactEventsTest, ChildColliderEventsReachTheBodyObjectOnce) {
  Ground();
  GameObject* body = GameObject::Create("Body");
  body->transform->localPosition = {0, 2, 0};
  body->AddComponent<Rigidbody2D>();
  auto* bodyLog = body->AddComponent<Recorder>();
  GameObject* part = GameObject::Create("Part", body);
  part->transform->localPosition = {0, -0.5f, 0};
  // The part has no Rigidbody2D of its own, so its collider belongs to the parent's body and both
  // objects hear the contact.
  part->AddComponent<BoxCollider2D>()->size = {1, 0.5f};
  auto* partLog = part->AddComponent<Recorder>();
  Run(2);

  EXPECT_EQ(partLog->Count("enter"), 1);
  EXPECT_EQ(bodyLog->Count("enter"), 1);
  // The body's copy of the event still names the child's collider, which tells a handler which
  // part was hit.
  EXPECT_EQ(bodyLog->First("enter")->collision.otherCollider, part->GetComponent<Collider2D>());
  EXPECT_EQ(bodyLog->First("enter")->collision.otherRigidbody, body->GetComponent<Rigidbody2D>());
  // Resting: the part's bottom on the ground.
  EXPECT_NEAR(part->transform->position().y, 0.25f, 0.02f);
}

enum class Reaction { DestroySelf, DestroyOther, DeactivateSelf, DisableOwnCollider };

// Reacts to its first collision, then records whatever still reaches it.
class Reactor : public Component {
 public:
  Reaction reaction = Reaction::DestroySelf;
  int calls = 0;
  void OnCollisionEnter2D(const Collision2D& c) override {
    // Counted before the reaction, so the call that reacts is the one the test expects.
    ++calls;
    switch (reaction) {
      case Reaction::DestroySelf: Destroy(gameObject); break;
      // In this callback c.gameObject is the ground, whereas c.otherCollider below is the
      // reactor's own collider.
      case Reaction::DestroyOther: Destroy(c.gameObject); break;
      case Reaction::DeactivateSelf: gameObject->SetActive(false); break;
      case Reaction::DisableOwnCollider: c.otherCollider->SetEnabled(false); break;
    }
  }
  // Stays share the counter with enters, so a stay delivered after the reaction would push it past
  // 1.
  void OnCollisionStay2D(const Collision2D&) override { ++calls; }
};

struct ReactionCase {
  const char* name;
  Reaction reaction;
  // Survival means not destroyed: a deactivated object still counts as surviving.
  bool selfSurvives;
  bool groundSurvives;
  int laterEnters;  // what the recorder placed after the reactor still hears
  int laterExits;
};

class CallbackReactionTest : public ContactEventsTest, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(CallbackReactionTest, ChangesMadeInsideACallbackAreSafe) {
  const ReactionCase& rc = GetParam();
  GameObject* ground = Ground();
  // A second box lands in the same step, so more events are queued behind the reaction.
  GameObject* self = Box("Self", {-1, 2});
  // The reactor is added before the recorder, so the recorder's counts show what comes after the
  // reaction on the same object.
  auto* reactor = self->AddComponent<Reactor>();
  reactor->reaction = rc.reaction;
  auto* later = self->AddComponent<Recorder>();
  GameObject* neighbour = Box("Neighbour", {1, 2});
  auto* neighbourLog = neighbour->AddComponent<Recorder>();
  // These references turn false once their object is destroyed, while the raw pointers would
  // dangle.
  ObjectRef<GameObject> selfRef(self), groundRef(ground);
  Run(2);

  EXPECT_EQ(static_cast<bool>(selfRef), rc.selfSurvives);
  EXPECT_EQ(static_cast<bool>(groundRef), rc.groundSurvives);
  // The reactor and recorder die with their object, so they may be read only while it exists.
  if (selfRef) {
    EXPECT_EQ(reactor->calls, 1);  // no stays after the reaction
    EXPECT_EQ(later->Count("enter"), rc.laterEnters);
    EXPECT_EQ(later->Count("exit"), rc.laterExits);
  }
  // With the ground destroyed, whether the neighbour still hears its landing is left open.
  if (rc.groundSurvives) {
    EXPECT_EQ(neighbourLog->Count("enter"), 1);
  }
  Run(0.5f);  // the queued exits of removed fixtures go out safely too
}

// Disabling a collider leaves the object active, so its recorder still hears the enter and later
// the exit. Deactivating the object, or destroying the ground, leaves the recorder with neither.
INSTANTIATE_TEST_SUITE_P(
    Reactions, CallbackReactionTest,
    ::testing::Values(ReactionCase{"DestroySelf", Reaction::DestroySelf, false, true, 0, 0},
                      ReactionCase{"DestroyOther", Reaction::DestroyOther, true, false, 0, 0},
                      ReactionCase{"DeactivateSelf", Reaction::DeactivateSelf, true, true, 0, 0},
                      ReactionCase{"DisableOwnCollider", Reaction::DisableOwnCollider, true, true, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactEventsTest, DisabledColliderLeavesWithAnExitAndStopsColliding) {
  Ground();
  GameObject* box = Box("Box", {0, 1});
  auto* log = box->AddComponent<Recorder>();
  Run(0.5f);
  // The contact must have begun, or there would be nothing for the exit below to end.
  ASSERT_EQ(log->Count("enter"), 1);
  box->GetComponent<BoxCollider2D>()->SetEnabled(false);
  Run(0.5f);
  EXPECT_EQ(log->Count("exit"), 1);
  // With no collider the box drops through the ground: 0.5 s of fall is about 1.2 units from a
  // height of 0.5.
  EXPECT_LT(box->transform->position().y, 0.0f);
}

}  // namespace
}  // namespace qm::test
