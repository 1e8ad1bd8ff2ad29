/*
 * Checks that bodies, colliders and transforms stay in step in both directions. Tests change a
 * transform or an authored field, run a few fixed steps, and compare the body's state with the
 * object's pose; others let the simulation move the body and read the transform back. Parents,
 * mirrored scales, deactivation and late-added bodies cover the cases where the two sides could
 * drift apart. Expected numbers come from the 0.02 s step and gravity of 9.81.
 */
#include <gtest/gtest.h>

#include <box2d/b2_body.h>

#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace qm::test {
namespace {

class RigidbodyTest : public PhysicsTest {};

// Slides its kinematic body right by a fixed amount every fixed step.
class Slider : public Component {
 public:
  // Units per second; at 0.02 s a step this moves the body 0.05 each time.
  float speed = 2.5f;
  void FixedUpdate() override {
    auto* rb = GetComponent<Rigidbody2D>();
    // The target is built from the body's own position, so each step continues from where the last
    // one ended.
    rb->MovePosition(rb->position() + Vec2{speed * 0.02f, 0});
  }
};

TEST_F(RigidbodyTest, KinematicMovePositionPushesADynamicBody) {
  Ground();
  GameObject* pusher = Box("Pusher", {0, 0.5f});
  auto* rb = pusher->GetComponent<Rigidbody2D>();
  rb->bodyType = RigidbodyType2D::Kinematic;
  pusher->AddComponent<Slider>();
  GameObject* crate = Box("Crate", {1.5f, 0.5f});
  Run(1.5f);

  // 1.5 s is 75 steps of 0.05, which makes 3.75.
  EXPECT_NEAR(pusher->transform->position().x, 3.75f, 0.03f);
  EXPECT_NEAR(pusher->transform->position().y, 0.5f, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-4f);  // its own velocity is back after each move
  // Both boxes are 1 wide, so touching centres are 1 apart; 0.95 allows for slight overlap while
  // pushing.
  EXPECT_GT(crate->transform->position().x, pusher->transform->position().x + 0.95f);
}

TEST_F(RigidbodyTest, DeactivationKeepsVelocityAndReactivationStartsFromTheTransform) {
  GameObject* ball = Ball("Ball", {0, 0});
  auto* rb = ball->GetComponent<Rigidbody2D>();
  rb->gravityScale = 0;
  rb->SetVelocity({3, 1});
  Run(0.1f);
  ball->SetActive(false);
  EXPECT_EQ(Physics2D::OverlapPoint(ball->transform->position()), nullptr);
  // Moved while inactive, so reactivation has to take the pose from the transform and not from
  // where the body was.
  ball->transform->localPosition = {10, 10, 0};
  Run(0.2f);
  EXPECT_EQ(ball->transform->position(), (Vec3{10, 10, 0}));
  ball->SetActive(true);
  // No step has run since reactivation: the collider must be found at once.
  EXPECT_EQ(Physics2D::OverlapPoint({10, 10}), ball->GetComponent<Collider2D>());
  Run(0.02f);

  EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-4f);
  EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-4f);
  // One step at the kept velocity (3, 1) adds 0.06 and 0.02 to the new position.
  EXPECT_NEAR(ball->transform->position().x, 10.06f, 1e-4f);
  EXPECT_NEAR(ball->transform->position().y, 10.02f, 1e-4f);
}

TEST_F(RigidbodyTest, TransformMovedByCodeTeleportsTheBody) {
  Ground();
  GameObject* box = Box("Box", {0, 1});
  // The box drops half a unit in about 0.32 s and Box2D needs half a second of rest before
  // sleeping, so one second is enough.
  Run(1);  // asleep on the ground
  ASSERT_TRUE(box->GetComponent<Rigidbody2D>()->IsSleeping());
  box->transform->localPosition = {4, 3, 0};
  Run(0.02f);
  Vec2 p = box->GetComponent<Rigidbody2D>()->position();
  EXPECT_NEAR(p.x, 4.0f, 1e-4f);
  EXPECT_LT(p.y, 3.0f);  // woken, and falling again
  // One step of falling from rest covers only about 0.004, so a larger drop would mean the
  // teleport missed its height.
  EXPECT_GT(p.y, 2.9f);
}

TEST_F(RigidbodyTest, BodyOnAChildWritesItsWorldPoseIntoTheParentSpace) {
  GameObject* holder = GameObject::Create("Holder");
  holder->transform->localPosition = {5, 0, 0};
  holder->transform->localRotation = 90;
  GameObject* ball = Ball("Ball", {0, 0});
  ball->SetParent(holder, false);
  ball->transform->localPosition = {1, 0, 0};  // world (5, 1)
  Run(0.5f);

  Vec3 world = ball->transform->position();
  EXPECT_NEAR(world.x, 5.0f, 1e-3f);
  // The closed formula gives a fall of 1.226, while 25 discrete steps, each updating velocity
  // before position, give about 1.275. The tolerance of 0.05 barely covers that gap, so a longer
  // run would need a wider one.
  EXPECT_NEAR(world.y, 1.0f - 0.5f * 9.81f * 0.5f * 0.5f, 0.05f);
  EXPECT_EQ(holder->transform->position(), (Vec3{5, 0, 0}));
  // In the holder's turned frame the fall runs along local -x.
  EXPECT_LT(ball->transform->localPosition.x, 0.0f);
  // Local y maps to world -x under the quarter turn, and nothing pushes the ball sideways.
  EXPECT_NEAR(ball->transform->localPosition.y, 0.0f, 1e-3f);
}

TEST_F(RigidbodyTest, AuthoredFieldsWrittenLaterReachTheBody) {
  GameObject* ball = Ball("Ball", {0, 0});
  auto* rb = ball->GetComponent<Rigidbody2D>();
  Run(0.2f);
  float fallSpeed = rb->velocity().y;
  // Ten steps of gravity give about -1.96. Without real speed here, the check that it stays
  // constant would prove little.
  ASSERT_LT(fallSpeed, -1.0f);
  rb->gravityScale = 0;
  Run(0.2f);
  EXPECT_NEAR(rb->velocity().y, fallSpeed, 1e-4f);
  rb->bodyType = RigidbodyType2D::Static;
  Run(0.1f);
  EXPECT_EQ(rb->velocity(), (Vec2{0, 0}));
  rb->mass = 4;
  rb->bodyType = RigidbodyType2D::Dynamic;
  Run(0.02f);
  // Read from the Box2D body, since the component's own field would show 4 even if it had never
  // been passed on.
  EXPECT_NEAR(rb->body()->GetMass(), 4.0f, 1e-4f);
}

TEST_F(RigidbodyTest, MassIsTheWholeBodysWhateverItsColliders) {
  GameObject* g = Box("Box", {0, 0}, {2, 2});
  // The circle's area is about 28 against the box's 4, so a mass worked out from area or shared
  // per collider would be far from 2.5.
  g->AddComponent<CircleCollider2D>()->radius = 3;
  auto* rb = g->GetComponent<Rigidbody2D>();
  rb->mass = 2.5f;
  Run(0.02f);
  EXPECT_NEAR(rb->body()->GetMass(), 2.5f, 1e-4f);
  rb->AddForce({0, 2.5f * 10}, ForceMode2D::Impulse);
  // An impulse of 25 on mass 2.5 adds 10 at once, with no step in between. The subtracted term is
  // the gravity already gained in the single step above.
  EXPECT_NEAR(rb->velocity().y, 10 - 9.81f * 0.02f, 1e-3f);
}

TEST_F(RigidbodyTest, ColliderAddedBeforeItsBodyMovesOntoIt) {
  GameObject* g = GameObject::Create("Late");
  g->transform->localPosition = {0, 3, 0};
  auto* col = g->AddComponent<CircleCollider2D>();
  EXPECT_EQ(col->attachedRigidbody(), nullptr);
  auto* rb = g->AddComponent<Rigidbody2D>();
  EXPECT_EQ(col->attachedRigidbody(), rb);
  Run(0.2f);
  EXPECT_LT(g->transform->position().y, 3.0f);
  Destroy(rb);
  // The collider is checked for having let go of the body only after a step has followed the
  // Destroy.
  Run(0.02f);
  EXPECT_EQ(col->attachedRigidbody(), nullptr);
  float y = g->transform->position().y;
  Run(0.2f);
  // Exact equality is meant: without a body nothing may move the object, not even by rounding.
  EXPECT_EQ(g->transform->position().y, y);  // static again
  EXPECT_EQ(Physics2D::OverlapPoint({0, y}), col);
}

// The scale's x goes on the parent and its y on the child, and wantCenter and wantSize are in
// world units.
struct ScaleCase {
  const char* name;
  Vec3 scale;
  Vec2 offset;
  Vec2 wantCenter;
  Vec2 wantSize;
};

class ColliderScaleTest : public RigidbodyTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ColliderScaleTest, ShapesFollowTheLossyScaleAndMirroring) {
  const ScaleCase& sc = GetParam();
  GameObject* parent = GameObject::Create("Parent");
  // Splitting the scale over two objects means a collider reading only its own local scale would
  // get x wrong.
  parent->transform->localScale = {sc.scale.x, 1, 1};
  GameObject* g = GameObject::Create("Box", parent);
  g->transform->localScale = {1, sc.scale.y, 1};
  auto* box = g->AddComponent<BoxCollider2D>();
  box->size = {1, 0.5f};
  box->offset = sc.offset;
  // Read without running a step, so the bounds must already reflect the size and offset just
  // written.
  Bounds2D b = box->bounds();
  EXPECT_NEAR(b.center().x, sc.wantCenter.x, 0.02f);
  EXPECT_NEAR(b.center().y, sc.wantCenter.y, 0.02f);
  EXPECT_NEAR(b.size().x, sc.wantSize.x, 0.03f);
  EXPECT_NEAR(b.size().y, sc.wantSize.y, 0.03f);
}

// Stretched turns offset 0.5 into 0.5 * 2 = 1 and size (1, 0.5) into (2, 1.5). Mirrored flips the
// centre to -1 but keeps the size positive.
INSTANTIATE_TEST_SUITE_P(Scales, ColliderScaleTest,
                         ::testing::Values(ScaleCase{"Unit", {1, 1, 1}, {0, 0}, {0, 0}, {1, 0.5f}},
                                           ScaleCase{"Stretched", {2, 3, 1}, {0.5f, 0}, {1, 0}, {2, 1.5f}},
                                           ScaleCase{"Mirrored", {-1, 1, 1}, {1, 0.5f}, {-1, 0.5f}, {1, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, ScaleChangedAtRuntimeRebuildsTheShape) {
  GameObject* g = Ball("Ball", {0, 0}, 0.5f);
  g->GetComponent<Rigidbody2D>()->gravityScale = 0;
  auto* c = g->GetComponent<CircleCollider2D>();
  EXPECT_NEAR(c->bounds().size().x, 1.0f, 1e-3f);
  g->transform->localScale = {2, 2, 1};
  Run(0.02f);
  EXPECT_NEAR(c->bounds().size().x, 2.0f, 1e-3f);
  c->radius = 0.25f;
  Run(0.02f);
  // The scale of 2 still applies to the new radius: 0.25 * 2 * 2 gives a width of 1.
  EXPECT_NEAR(c->bounds().size().x, 1.0f, 1e-3f);
}

TEST_F(RigidbodyTest, ABodyInsideAMovedHolderAndItsChildrenFollowTheSimulation) {
  Ground();
  GameObject* holder = GameObject::Create("Holder");
  holder->transform->localPosition = {3, 0, 0};
  GameObject* ball = Ball("Ball", {0, 0});
  ball->transform->SetParent(holder->transform, false);
  ball->transform->localPosition = {0, 2, 0};
  // The marker has no body of its own, so it can follow only through its parent's transform.
  GameObject* marker = GameObject::Create("Marker", ball);
  marker->transform->localPosition = {0.5f, 0, 0};
  Run(0.1f);
  // Moving the holder mid-fall carries the ball with it, as any move of its transform would.
  holder->transform->localPosition = {5, 0, 0};
  Run(1.5f);

  auto* rb = ball->GetComponent<Rigidbody2D>();
  // The holder went from x = 3 to 5 while the ball's local x stayed 0.
  EXPECT_NEAR(ball->transform->position().x, 5, 1e-3f);
  EXPECT_NEAR(ball->transform->position().y, 0.25f, 0.02f) << "resting on the ground";
  EXPECT_NEAR(ball->transform->position().x, rb->position().x, 1e-4f);
  EXPECT_NEAR(ball->transform->position().y, rb->position().y, 1e-4f);
  // The ball may have turned, so the marker's offset is rotated with it instead of being assumed
  // to lie along world x.
  const Vec2 offset = ball->transform->TransformDirection({0.5f, 0});
  EXPECT_NEAR(marker->transform->position().x, rb->position().x + offset.x, 1e-4f);
  EXPECT_NEAR(marker->transform->position().y, rb->position().y + offset.y, 1e-4f);
}

}  // namespace
}  // namespace qm::test
