/*
 * Checks how outlines are cut into convex pieces and how a polygon collider behaves when built
 * from them. The decomposition tests call the polygon functions directly and judge the pieces by
 * corner count, convexity and total area. The collider tests go through the engine instead, using
 * point queries, a dropped ball and the fixture list to show which parts are solid.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/PolygonDecomposition.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace qm::test {
namespace {

// Counter-clockwise, with area 3: a 2 by 2 square lacking its upper right unit square.
std::vector<Vec2> LShape() { return {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}; }

std::vector<Vec2> Circle(int n, float r) {
  std::vector<Vec2> out;
  for (int i = 0; i < n; ++i) {
    float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
    out.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return out;
}

struct DecomposeCase {
  const char* name;
  std::vector<Vec2> outline;
  // Feeds the outline in the opposite winding, which must not change the result.
  bool reversed;
};

class DecomposeTest : public ::testing::TestWithParam<DecomposeCase> {};

TEST_P(DecomposeTest, PiecesAreConvexSmallAndCoverTheArea) {
  std::vector<Vec2> outline = GetParam().outline;
  if (GetParam().reversed) std::reverse(outline.begin(), outline.end());
  auto pieces = polygon::Decompose(outline, 8);
  ASSERT_FALSE(pieces.empty());
  float area = 0;
  for (auto& p : pieces) {
    EXPECT_LE(p.size(), 8u);
    EXPECT_GE(p.size(), 3u);
    for (size_t i = 0; i < p.size(); ++i) {
      // The indices wrap, so the corners at the seam are tested too. The cross product of b - a
      // and c - a is positive for a left turn; the small negative bound admits collinear points
      // and rounding.
      Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
      EXPECT_GE((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), -1e-5f) << "concave corner";
    }
    // SignedArea2 is twice the area, hence the half. The sign is kept for pieces, so one wound
    // clockwise would lower the sum and fail the comparison below, while the outline itself may
    // have either winding.
    area += polygon::SignedArea2(p) * 0.5f;
  }
  EXPECT_NEAR(area, std::fabs(polygon::SignedArea2(outline)) * 0.5f, 1e-3f);
}

// The sixteen-sided outline is already convex but has more than 8 corners, so it must still be
// split.
INSTANTIATE_TEST_SUITE_P(Outlines, DecomposeTest,
                         ::testing::Values(DecomposeCase{"LShape", LShape(), false},
                                           DecomposeCase{"LShapeClockwise", LShape(), true},
                                           DecomposeCase{"SixteenGon", Circle(16, 1), false},
                                           DecomposeCase{"Star", {{0, 3}, {1, 1}, {3, 0}, {1, -1}, {0, -3}, {-1, -1}, {-3, 0}, {-1, 1}}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecomposeEdgeTest, DegenerateOutlinesGiveNoPieces) {
  EXPECT_TRUE(polygon::Decompose({{0, 0}, {1, 0}}, 8).empty());
  EXPECT_TRUE(polygon::Decompose({{0, 0}, {1, 0}, {2, 0}}, 8).empty());
  // The three points lie closer together than the 0.005 passed in, so no usable hull remains.
  EXPECT_TRUE(polygon::ConvexHull({{0, 0}, {0.001f, 0}, {0, 0.001f}}, 0.005f).empty());
}

class PolygonColliderTest : public PhysicsTest {};

TEST_F(PolygonColliderTest, ConcaveOutlineCollidesOnlyWhereItIsSolid) {
  GameObject* g = GameObject::Create("L");
  auto* poly = g->AddComponent<PolygonCollider2D>();
  poly->SetPoints(LShape());
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 1.5f}), poly);
  // One convex shape cannot leave the notch open, so at least two fixtures are needed.
  EXPECT_GE(poly->fixtures().size(), 2u);
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0.5f}), poly);
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 1.5f}), nullptr);  // the notch

  // Mirrored, the notch moves to the other side.
  g->transform->localScale = {-1, 1, 1};
  Run(0.02f);
  EXPECT_EQ(Physics2D::OverlapPoint({-1.5f, 0.5f}), poly);
  EXPECT_EQ(Physics2D::OverlapPoint({-1.5f, 1.5f}), nullptr);

  // A ball dropped into the notch rests on the lower arm.
  GameObject* ball = Ball("Ball", {-1.5f, 3}, 0.2f);
  Run(2);
  // The lower arm's top is at y = 1 and the radius is 0.2, so the centre rests at 1.2.
  EXPECT_NEAR(ball->transform->position().y, 1.2f, 0.02f);
}

TEST_F(PolygonColliderTest, UnusableOutlinesBuildNothingInsteadOfAborting) {
  GameObject* g = GameObject::Create("Flat");
  auto* poly = g->AddComponent<PolygonCollider2D>();
  // One path is collinear, one is too small and one is empty.
  poly->paths = {{{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1e-4f, 0}, {0, 1e-4f}}, {}};
  Run(0.02f);
  EXPECT_TRUE(poly->fixtures().empty());
  auto* box = g->AddComponent<BoxCollider2D>();
  box->size = {0, 1};
  Run(0.02f);
  EXPECT_TRUE(box->fixtures().empty());
}

}  // namespace
}  // namespace qm::test
