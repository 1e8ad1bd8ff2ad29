#include <gtest/gtest.h>

#include "engine/physics/CollisionHooks.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace qm::test {
namespace {

class ContactDispatchTest : public PhysicsTest {};

// Reacts to enters only, as a liquid drop does.
class EnterOnly : public Component {
 public:
  int enters = 0;
  void OnCollisionEnter2D(const Collision2D&) override { ++enters; }
};
QM_COLLISION_HOOKS(EnterOnly)

class StayCounter : public Component {
 public:
  int stays = 0;
  void OnCollisionStay2D(const Collision2D& c) override {
    ++stays;
    lastPoint = c.GetContact(0).point;
  }
  Vec2 lastPoint{};
};
QM_COLLISION_HOOKS(StayCounter)

// Handles stays through its base only.
class InheritedStayCounter : public StayCounter {};
QM_COLLISION_HOOKS(InheritedStayCounter)

class TriggerStayCounter : public Component {
 public:
  int stays = 0;
  void OnTriggerStay2D(Collider2D*) override { ++stays; }
};
QM_COLLISION_HOOKS(TriggerStayCounter)

// A subclass of a declared enter-only type that handles stays but was never declared.
class UndeclaredStayCounter : public EnterOnly {
 public:
  int stays = 0;
  void OnCollisionStay2D(const Collision2D&) override { ++stays; }
};

struct HookCase {
  const char* name;
  const std::type_info* type;
  uint8_t stays;
};

class CollisionHooksTest : public ::testing::TestWithParam<HookCase> {};

TEST_P(CollisionHooksTest, StaysAreReadOffWhatTheTypeOverrides) {
  EXPECT_EQ(CollisionHooks::StaysOf(*GetParam().type), GetParam().stays);
}

INSTANTIATE_TEST_SUITE_P(
    Types, CollisionHooksTest,
    ::testing::Values(HookCase{"EnterOnly", &typeid(EnterOnly), 0},
                      HookCase{"Stay", &typeid(StayCounter), CollisionHooks::CollisionStay},
                      HookCase{"InheritedStay", &typeid(InheritedStayCounter), CollisionHooks::CollisionStay},
                      HookCase{"TriggerStay", &typeid(TriggerStayCounter), CollisionHooks::TriggerStay},
                      HookCase{"Undeclared", &typeid(UndeclaredStayCounter), CollisionHooks::AllStays}),
    [](const auto& info) { return std::string(info.param.name); });

enum class Listener { OnGround, OnBox, OnBodyOfChildCollider, InheritedOnBox, UndeclaredOnBox };

struct StayCase {
  const char* name;
  Listener listener;
};

class StayDeliveryTest : public ContactDispatchTest, public ::testing::WithParamInterface<StayCase> {};

// The other side only handles enters, so the pair's stays go out for this listener alone.
TEST_P(StayDeliveryTest, StaysReachWhoeverHandlesThemWhileTheOtherSideHearsOnlyEnters) {
  Listener where = GetParam().listener;
  GameObject* ground = Ground();
  GameObject* box = GameObject::Create("Box");
  box->transform->localPosition = {0, 0.3f, 0};
  box->AddComponent<Rigidbody2D>();
  GameObject* shape = box;
  if (where == Listener::OnBodyOfChildCollider) {
    box->transform->localPosition = {0, 0.55f, 0};
    shape = GameObject::Create("Part", box);
    shape->transform->localPosition = {0, -0.25f, 0};
  }
  shape->AddComponent<BoxCollider2D>()->size = {1, 0.5f};
  auto* enters = (where == Listener::OnGround ? box : ground)->AddComponent<EnterOnly>();
  int* stays = nullptr;
  switch (where) {
    case Listener::OnGround: stays = &ground->AddComponent<StayCounter>()->stays; break;
    case Listener::OnBox:
    case Listener::OnBodyOfChildCollider: stays = &box->AddComponent<StayCounter>()->stays; break;
    case Listener::InheritedOnBox: stays = &box->AddComponent<InheritedStayCounter>()->stays; break;
    case Listener::UndeclaredOnBox: stays = &box->AddComponent<UndeclaredStayCounter>()->stays; break;
  }
  Run(0.4f);

  EXPECT_EQ(enters->enters, 1);
  EXPECT_GT(*stays, 5);
}

INSTANTIATE_TEST_SUITE_P(Listeners, StayDeliveryTest,
                         ::testing::Values(StayCase{"OnGround", Listener::OnGround}, StayCase{"OnBox", Listener::OnBox},
                                           StayCase{"OnBodyOfChildCollider", Listener::OnBodyOfChildCollider},
                                           StayCase{"InheritedOnBox", Listener::InheritedOnBox},
                                           StayCase{"UndeclaredOnBox", Listener::UndeclaredOnBox}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactDispatchTest, TriggerStaysReachADeclaredTriggerHandler) {
  GameObject* zone = GameObject::Create("Zone");
  auto* sensor = zone->AddComponent<BoxCollider2D>();
  sensor->size = {4, 4};
  sensor->isTrigger = true;
  auto* counter = zone->AddComponent<TriggerStayCounter>();
  GameObject* ball = Ball("Ball", {0, 1});
  ball->GetComponent<Rigidbody2D>()->gravityScale = 0;
  ball->AddComponent<EnterOnly>();
  Run(0.2f);
  EXPECT_GT(counter->stays, 5);
}

// A stay handler that arrives in the middle of a contact, even in place of a component of
// another type (the object then holds as many components as before), hears the next steps.
TEST_F(ContactDispatchTest, StayHandlerJoiningAnOngoingContactHearsItsStays) {
  Ground();
  GameObject* box = Box("Box", {0, 0.52f});
  auto* rb = box->GetComponent<Rigidbody2D>();
  auto* enterOnly = box->AddComponent<EnterOnly>();
  Run(0.2f);
  ASSERT_EQ(enterOnly->enters, 1);
  Destroy(enterOnly);
  Run(0.02f);
  auto* counter = box->AddComponent<StayCounter>();
  rb->WakeUp();
  Run(0.1f);
  EXPECT_GT(counter->stays, 2);
  EXPECT_NEAR(counter->lastPoint.y, 0.0f, 0.05f);  // on the ground's top face
}

enum class Interference { TeleportOwnBody, DisableOwnCollider };

// What the interferers on both sides share: the first one called in the tenth stay changes
// the world, before anyone has read that stay's points.
struct Interference2D {
  Interference what = Interference::TeleportOwnBody;
  Rigidbody2D* body = nullptr;
  Collider2D* collider = nullptr;
  bool isDone = false;
  Vec2 bodyPosition{};
};

class Interferer : public Component {
 public:
  Interference2D* plan = nullptr;
  int stays = 0;
  void OnCollisionStay2D(const Collision2D&) override {
    if (++stays != 10 || plan->isDone) return;
    plan->isDone = true;
    plan->bodyPosition = plan->body->position();
    if (plan->what == Interference::TeleportOwnBody)
      plan->body->SetPosition({0, 50});
    else
      plan->collider->SetEnabled(false);
  }
};

struct InterferenceCase {
  const char* name;
  Interference interference;
};

class LazyPointsTest : public ContactDispatchTest, public ::testing::WithParamInterface<InterferenceCase> {};

const Collision2D* LastStay(const Recorder& log) {
  const Collision2D* last = nullptr;
  for (auto& e : log.events)
    if (e.kind == "stay") last = &e.collision;
  return last;
}

// Points worked out on first read are those of the contact as the callbacks began, even
// after an earlier callback moved the body or ended the contact. The box slides, so stale
// points (from when it landed) would sit well behind it.
TEST_P(LazyPointsTest, PointsReadAfterAnEarlierCallbackChangedTheWorldAreTheContactsOwn) {
  GameObject* ground = Ground();
  GameObject* box = Box("Box", {0, 0.52f});
  Interference2D plan{GetParam().interference, box->GetComponent<Rigidbody2D>(), box->GetComponent<Collider2D>()};
  plan.body->SetVelocity({3, 0});
  // Whichever side hears first, an interferer runs before either recorder reads.
  ground->AddComponent<Interferer>()->plan = &plan;
  box->AddComponent<Interferer>()->plan = &plan;
  auto* groundLog = ground->AddComponent<Recorder>();
  auto* boxLog = box->AddComponent<Recorder>();
  Run(0.6f);

  ASSERT_TRUE(plan.isDone);
  const Collision2D* seenByBox = LastStay(*boxLog);
  const Collision2D* seenByGround = LastStay(*groundLog);
  ASSERT_TRUE(seenByBox && seenByGround);
  ASSERT_EQ(seenByBox->contactCount(), 2);
  ASSERT_EQ(seenByGround->contactCount(), 2);
  EXPECT_EQ(seenByBox->contacts().size(), 2u);
  float midX = (seenByBox->GetContact(0).point.x + seenByBox->GetContact(1).point.x) / 2;
  EXPECT_NEAR(midX, plan.bodyPosition.x, 0.01f);  // a step behind would be 0.04 off
  EXPECT_GT(plan.bodyPosition.x, 0.3f);  // it did slide
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(seenByBox->contacts()[i].point.y, 0.0f, 0.05f);
    EXPECT_NEAR(seenByBox->contacts()[i].normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(seenByGround->contacts()[i].normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(seenByBox->contacts()[i].point.x, seenByGround->contacts()[i].point.x, 1e-5f);
  }
  EXPECT_GT(seenByBox->MaxNormalImpulse(), 0.0f);
  EXPECT_FLOAT_EQ(seenByBox->MaxNormalImpulse(), seenByGround->MaxNormalImpulse());
}

INSTANTIATE_TEST_SUITE_P(Interferences, LazyPointsTest,
                         ::testing::Values(InterferenceCase{"TeleportOwnBody", Interference::TeleportOwnBody},
                                           InterferenceCase{"DisableOwnCollider", Interference::DisableOwnCollider}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactDispatchTest, AnExitCarriesNoPointsAndAMissingPointReadsAsZero) {
  Ground();
  GameObject* box = Box("Box", {0, 1});
  auto* log = box->AddComponent<Recorder>();
  Run(0.5f);
  box->GetComponent<BoxCollider2D>()->SetEnabled(false);
  Run(0.1f);
  ASSERT_NE(log->First("exit"), nullptr);
  const Collision2D& exit = log->First("exit")->collision;
  EXPECT_EQ(exit.contactCount(), 0);
  EXPECT_TRUE(exit.contacts().empty());
  EXPECT_EQ(exit.MaxNormalImpulse(), 0.0f);
  const ContactPoint2D& missing = log->First("enter")->collision.GetContact(Collision2D::MaxContacts);
  EXPECT_EQ(missing.point.x, 0.0f);
  EXPECT_EQ(missing.normalImpulse, 0.0f);
}

}  // namespace
}  // namespace qm::test
