#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace qm::test {
namespace {

class JointTest : public PhysicsTest {};

struct ChainCase {
  const char* name;
  bool useLimits;
  float limit;
};

class HingeChainTest : public JointTest, public ::testing::WithParamInterface<ChainCase> {};

// A rope of links laid out sideways from a pin drops under gravity.
TEST_P(HingeChainTest, LinksStayWithinTheirLimits) {
  const ChainCase& cc = GetParam();
  std::vector<HingeJoint2D*> hinges;
  Rigidbody2D* previous = nullptr;
  for (int i = 0; i < 6; ++i) {
    GameObject* link = Box("Link" + std::to_string(i), {0.25f + 0.5f * static_cast<float>(i), 5}, {0.5f, 0.1f});
    auto* hinge = link->AddComponent<HingeJoint2D>();
    hinge->connectedBody = previous;
    hinge->anchor = {-0.25f, 0};
    hinge->useLimits = cc.useLimits;
    hinge->lowerAngle = -cc.limit;
    hinge->upperAngle = cc.limit;
    hinges.push_back(hinge);
    previous = link->GetComponent<Rigidbody2D>();
  }
  // The violent first swing may overshoot a little (the solver is iterative); once it hangs,
  // every bend is within the limits.
  Run(4);
  float worst = 0, worstGap = 0;
  for (int f = 0; f < 50; ++f) {
    Run(0.02f);
    for (HingeJoint2D* h : hinges) {
      worst = std::max(worst, std::fabs(h->jointAngle()));
      worstGap = std::max(worstGap, Vec2::Distance(h->WorldAnchor(), h->WorldConnectedAnchor()));
    }
  }
  if (cc.useLimits)
    EXPECT_LE(worst, cc.limit + 5.0f);
  else
    EXPECT_GT(worst, 60.0f);
  EXPECT_LT(worstGap, 0.05f);
  // The first link still hangs from the world pin.
  EXPECT_LT(Vec2::Distance(hinges[0]->WorldAnchor(), {0, 5}), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Chains, HingeChainTest,
                         ::testing::Values(ChainCase{"Limited", true, 30}, ChainCase{"Free", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JointTest, HingeMotorTurnsTheBodyAtItsSpeed) {
  GameObject* wheel = Box("Wheel", {0, 0});
  wheel->GetComponent<Rigidbody2D>()->gravityScale = 0;
  auto* hinge = wheel->AddComponent<HingeJoint2D>();
  hinge->useMotor = true;
  hinge->motorSpeed = 90;
  Run(1);
  EXPECT_NEAR(hinge->jointSpeed(), 90.0f, 1.0f);
  EXPECT_NEAR(hinge->jointAngle(), 90.0f - 90.0f * 0.02f, 3.0f);
  hinge->motorSpeed = -45;  // applied before the next step without a rebuild
  Run(0.2f);
  EXPECT_NEAR(hinge->jointSpeed(), -45.0f, 1.0f);
}

TEST_F(JointTest, DistanceJointMeasuresItsLengthAndRopeModeOnlyLimitsTheFar) {
  GameObject* anchor = Box("Anchor", {0, 5});
  anchor->GetComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Static;
  GameObject* weight = Ball("Weight", {0, 3});
  auto* dj = weight->AddComponent<DistanceJoint2D>();
  dj->connectedBody = anchor->GetComponent<Rigidbody2D>();
  Run(0.02f);
  EXPECT_NEAR(dj->distance, 2.0f, 1e-3f);
  Run(1);
  EXPECT_NEAR(Vec2::Distance(weight->transform->position(), {0, 5}), 2.0f, 0.01f);
  dj->distance = 2.5f;
  Run(1);
  EXPECT_NEAR(Vec2::Distance(weight->transform->position(), {0, 5}), 2.5f, 0.01f);

  // As a rope it lets the weight swing up towards the anchor.
  dj->maxDistanceOnly = true;
  weight->GetComponent<Rigidbody2D>()->SetVelocity({0, 6});
  Run(0.1f);
  EXPECT_LT(Vec2::Distance(weight->transform->position(), {0, 5}), 2.2f);
}

TEST_F(JointTest, FixedJointCarriesTheBodyAlongAndDisablingReleasesIt) {
  GameObject* carrier = Box("Carrier", {0, 0});
  auto* crb = carrier->GetComponent<Rigidbody2D>();
  crb->gravityScale = 0;
  crb->SetVelocity({1, 0});
  GameObject* load = Ball("Load", {0, 1});
  load->GetComponent<Rigidbody2D>()->gravityScale = 0;
  auto* fj = load->AddComponent<FixedJoint2D>();
  fj->connectedBody = crb;
  Run(1);
  // The pair tumbles as one piece: the load keeps its place in the carrier's frame.
  Vec3 local = carrier->transform->InverseTransformPoint(load->transform->position());
  EXPECT_NEAR(local.x, 0.0f, 0.01f);
  EXPECT_NEAR(local.y, 1.0f, 0.01f);
  EXPECT_NEAR(load->transform->rotation() - carrier->transform->rotation(), 0.0f, 0.5f);
  EXPECT_GT(carrier->transform->position().x, 0.2f);

  fj->SetEnabled(false);
  load->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
  crb->SetVelocity({1, 0});
  Run(0.5f);
  EXPECT_GT(std::fabs((load->transform->position() - carrier->transform->position()).x), 0.4f);
}

TEST_F(JointTest, DestroyingTheConnectedBodyLeavesTheJointSafe) {
  GameObject* top = Box("Top", {0, 5});
  top->GetComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Static;
  GameObject* link = Box("Link", {0, 4}, {0.2f, 1});
  auto* hinge = link->AddComponent<HingeJoint2D>();
  hinge->connectedBody = top->GetComponent<Rigidbody2D>();
  hinge->anchor = {0, 0.5f};
  Run(0.2f);
  Destroy(top);
  Run(0.5f);
  EXPECT_EQ(hinge->connectedBody.get(), nullptr);
  // With no body left it hangs from the world where the pin was.
  EXPECT_LT(Vec2::Distance(hinge->WorldAnchor(), {0, 4.5f}), 0.05f);
}

}  // namespace
}  // namespace qm::test
