/*
 * Runs ray, overlap, box cast and picking queries against a few static colliders at known places.
 * Most tests place unit boxes with Wall, so the expected distances follow from faces half a unit
 * either side of each centre. Apart from setup, the queries need no simulation step: colliders can
 * be found as soon as they are added.
 */
#include <gtest/gtest.h>

#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace qm::test {
namespace {

class QueryTest : public PhysicsTest {
 protected:
  GameObject* Wall(const std::string& name, float x, int layer, bool trigger = false) {
    GameObject* g = GameObject::Create(name);
    g->layer = layer;
    g->transform->localPosition = {x, 0, 0};
    auto* c = g->AddComponent<BoxCollider2D>();
    c->isTrigger = trigger;
    return g;
  }
};

struct RayCase {
  const char* name;
  // One bit per layer: 1u << 2 selects layer 2.
  uint32_t mask;
  bool hitTriggers;
  const char* want;  // nullptr: no hit
  float wantDistance;
};

class RaycastTest : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTest, StopsAtTheFirstColliderOfTheMask) {
  const RayCase& rc = GetParam();
  Wall("Sensor", 1, 3, true);
  Wall("Near", 3, 1);
  Wall("Far", 6, 2);
  // The switch is static rather than an argument of the query, so each case sets it before
  // casting.
  Physics2D::SetQueriesHitTriggers(rc.hitTriggers);
  // The direction has length 2 on purpose: distance must come back in world units, and fraction as
  // a share of the 10 units cast, whatever the direction's length.
  RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0}, 10, rc.mask);
  if (!rc.want) {
    EXPECT_FALSE(hit);
    // Leaves before the name is compared, since want is null here.
    return;
  }
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.gameObject->name, rc.want);
  EXPECT_NEAR(hit.distance, rc.wantDistance, 1e-3f);
  EXPECT_NEAR(hit.fraction, rc.wantDistance / 10, 1e-4f);
  EXPECT_NEAR(hit.point.x, rc.wantDistance, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
}

// The expected distances are the near faces: walls centred at 1, 3 and 6 are met at 0.5, 2.5 and
// 5.5.
INSTANTIATE_TEST_SUITE_P(
    Masks, RaycastTest,
    ::testing::Values(RayCase{"Everything", Physics2D::AllLayers, true, "Sensor", 0.5f},
                      RayCase{"TriggersOff", Physics2D::AllLayers, false, "Near", 2.5f},
                      RayCase{"OnlyLayer2", 1u << 2, true, "Far", 5.5f},
                      RayCase{"Layers1And2", (1u << 1) | (1u << 2), true, "Near", 2.5f},
                      RayCase{"EmptyLayer", 1u << 7, true, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, RayShorterThanTheGapMissesAndRaycastAllSortsByDistance) {
  // The farther wall is created first, so creation order cannot pass for sorting by distance.
  Wall("Far", 6, 2);
  Wall("Near", 3, 1);
  // The ray ends at x = 2, short of the face at 2.5.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2));
  auto hits = Physics2D::RaycastAll({0, 0}, {1, 0});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject->name, "Near");
  EXPECT_EQ(hits[1].gameObject->name, "Far");
  // A zero direction gives no hit.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 5));
}

TEST_F(QueryTest, OverlapsFindWhatTheyTouchOnTheirLayers) {
  Wall("A", 0, 1);
  Wall("B", 3, 2);
  EXPECT_EQ(Physics2D::OverlapPoint({0.4f, 0.4f})->gameObject->name, "A");
  EXPECT_EQ(Physics2D::OverlapPoint({0.6f, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}, 1u << 2).size(), 0u);
  // The facing sides are at x = 0.5 and 2.5, each 1 away from the circle's centre: radius 1.1
  // reaches both walls and 0.9 neither.
  EXPECT_EQ(Physics2D::OverlapCircleAll({1.5f, 0}, 1.1f).size(), 2u);
  EXPECT_EQ(Physics2D::OverlapCircleAll({1.5f, 0}, 0.9f).size(), 0u);
  EXPECT_EQ(Physics2D::OverlapCircle({1.5f, 0}, 1.1f, 1u << 2)->gameObject->name, "B");
  // A box turned 45 degrees reaches further along its diagonal.
  EXPECT_EQ(Physics2D::OverlapBox({1.5f, 0}, {1.6f, 1.6f}, 0), nullptr);
  // Unturned, the box reaches 0.8 to each side and misses. Turned, it reaches 0.8 * sqrt(2), about
  // 1.13, and touches both walls.
  EXPECT_EQ(Physics2D::OverlapBoxAll({1.5f, 0}, {1.6f, 1.6f}, 45).size(), 2u);
}

TEST_F(QueryTest, BoxCastSweepsToTheFirstContactOrOverlapsWithoutTravel) {
  GameObject* floor = GameObject::Create("Floor");
  auto* edge = floor->AddComponent<EdgeCollider2D>();
  edge->points = {{-5, 0}, {5, 0}};
  RaycastHit2D hit = Physics2D::BoxCast({0, 3}, {1, 1}, 0, {0, -1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.gameObject, floor);
  // The box's lower side starts at 2.5, so that is how far it travels, not the 3 from its centre.
  EXPECT_NEAR(hit.distance, 2.5f, 0.02f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 0.0f, 0.02f);
  EXPECT_FALSE(Physics2D::BoxCast({0, 3}, {1, 1}, 0, {0, -1}, 2));
  EXPECT_FALSE(Physics2D::BoxCast({0, 3}, {1, 1}, 0, {0, 1}, 10));
  // Without travel the cast is an overlap test: the box spans y from -0.3 to 0.7 and already
  // crosses the edge.
  RaycastHit2D still = Physics2D::BoxCast({0, 0.2f}, {1, 1}, 0, {0, -1}, 0);
  ASSERT_TRUE(still);
  EXPECT_EQ(still.fraction, 0.0f);
}

TEST_F(QueryTest, PickTopmostPrefersSortingOrderThenNearerDepth) {
  GameObject* back = Wall("Back", 0, 0);
  GameObject* front = Wall("Front", 0.2f, 5);
  GameObject* overlay = Wall("Overlay", 0.1f, 0, true);
  back->transform->localPosition.z = 1;
  front->transform->localPosition.z = -1;
  overlay->transform->localPosition.z = 5;
  // The point x = 0.1 lies inside all three walls, so the choice rests on order and depth alone.
  EXPECT_EQ(Physics2D::PickTopmost({0.1f, 0})->gameObject, front);  // all order 0: nearest z
  World().sortingOrderOf = [&](GameObject* g) { return g == overlay ? 10 : 0; };
  // The higher sorting order wins although this wall has the farthest z, and being a trigger does
  // not exclude it.
  EXPECT_EQ(Physics2D::PickTopmost({0.1f, 0})->gameObject, overlay);
  // Front begins at x = -0.3 and Overlay at -0.4, so only Back covers this point.
  EXPECT_EQ(Physics2D::PickTopmost({-0.45f, 0})->gameObject, back);
  EXPECT_EQ(Physics2D::PickTopmost({3, 3}), nullptr);
}

}  // namespace
}  // namespace qm::test
