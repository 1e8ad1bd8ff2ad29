#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Engine.h"
#include "engine/render/MarchingSquares.h"
#include "engine/render/MetaballRenderer.h"

using namespace qm;

namespace {
// A field that is 1 - |p - c| / r inside rings and discs made of them: f ≥ 0.5 on the shape.
ScalarGrid Sample(float cell, Vec2 lo, Vec2 hi, float (*f)(Vec2)) {
  ScalarGrid g;
  int nx = static_cast<int>(std::ceil((hi.x - lo.x) / cell)) + 1, ny = static_cast<int>(std::ceil((hi.y - lo.y) / cell)) + 1;
  g.Reset(nx, ny, cell, lo);
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) g.at(i, j) = f(g.Point(i, j));
  return g;
}

float SignedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
  return a * 0.5f;
}

float FillArea(const std::vector<Vec2>& v, const std::vector<int>& idx) {
  float a = 0;
  for (size_t k = 0; k + 2 < idx.size(); k += 3) {
    Vec2 p = v[static_cast<size_t>(idx[k])], q = v[static_cast<size_t>(idx[k + 1])], r = v[static_cast<size_t>(idx[k + 2])];
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return a;
}

// Disc of radius 1 at the level 0.5.
float Disc(Vec2 p) { return 1.0f - p.Magnitude() / 2.0f; }
// Annulus between radii 1 and 2: the field peaks on radius 1.5.
float Ring(Vec2 p) { return 1.0f - std::fabs(p.Magnitude() - 1.5f); }
}  // namespace

TEST(MarchingSquares, DiscGivesOneCounterClockwiseLoopOfItsArea) {
  ScalarGrid g = Sample(0.05f, {-2, -2}, {2, 2}, Disc);
  std::vector<std::vector<Vec2>> loops;
  MarchingSquares::Contours(g, 0.5f, loops);
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_NEAR(SignedArea(loops[0]), Mathf::PI, 0.01f);
  for (Vec2 p : loops[0]) EXPECT_NEAR(p.Magnitude(), 1.0f, 0.002f);

  std::vector<Vec2> v;
  std::vector<int> idx;
  MarchingSquares::Fill(g, 0.5f, v, idx);
  EXPECT_NEAR(FillArea(v, idx), SignedArea(loops[0]), 1e-3f);
}

TEST(MarchingSquares, RingGivesOuterLoopAndClockwiseHole) {
  ScalarGrid g = Sample(0.05f, {-3, -3}, {3, 3}, Ring);
  std::vector<std::vector<Vec2>> loops;
  MarchingSquares::Contours(g, 0.5f, loops);
  ASSERT_EQ(loops.size(), 2u);
  float a0 = SignedArea(loops[0]), a1 = SignedArea(loops[1]);
  float outer = std::max(a0, a1), hole = std::min(a0, a1);
  EXPECT_NEAR(outer, Mathf::PI * 4, 0.02f);
  EXPECT_NEAR(hole, -Mathf::PI, 0.02f);
  std::vector<Vec2> v;
  std::vector<int> idx;
  MarchingSquares::Fill(g, 0.5f, v, idx);
  EXPECT_NEAR(FillArea(v, idx), outer + hole, 0.02f);
}

TEST(MarchingSquares, SaddleCellsFollowTheirMeanValue) {
  // One cell with two high corners diagonally: joined when the mean reaches the level.
  for (float high : {0.9f, 0.6f}) {
    ScalarGrid g;
    g.Reset(4, 4, 1, {0, 0});
    g.at(1, 1) = high;
    g.at(2, 2) = high;
    std::vector<std::vector<Vec2>> loops;
    MarchingSquares::Contours(g, 0.4f, loops);
    bool joined = high * 2 / 4 >= 0.4f;
    EXPECT_EQ(loops.size(), joined ? 1u : 2u) << "corner value " << high;
    std::vector<Vec2> v;
    std::vector<int> idx;
    MarchingSquares::Fill(g, 0.4f, v, idx);
    float contourArea = 0;
    for (auto& l : loops) contourArea += SignedArea(l);
    EXPECT_NEAR(FillArea(v, idx), contourArea, 1e-4f);
  }
}

TEST(MarchingSquares, SimplifyKeepsTheShapeWithinTolerance) {
  ScalarGrid g = Sample(0.02f, {-2, -2}, {2, 2}, Disc);
  std::vector<std::vector<Vec2>> loops;
  MarchingSquares::Contours(g, 0.5f, loops);
  std::vector<Vec2> loop = loops[0];
  MarchingSquares::Simplify(loop, 0.01f);
  EXPECT_LT(loop.size(), loops[0].size() / 4);
  EXPECT_GE(loop.size(), 8u);
  EXPECT_NEAR(SignedArea(loop), Mathf::PI, 0.05f);

  std::vector<Vec2> tiny{{0, 0}, {1, 0}};
  MarchingSquares::Simplify(tiny, 0.01f);
  EXPECT_TRUE(tiny.empty());
}

TEST(Metaball, LoneDropShowsAtItsVisualRadius) {
  Engine engine;
  auto* mb = GameObject::Create("Liquid")->AddComponent<MetaballRenderer>();
  Vec2 drop[] = {{1, 2}};
  mb->SetDrops(drop, 0.1f);
  mb->BuildSurface();
  ASSERT_EQ(mb->outlineLoops().size(), 1u);
  float r = 0.1f * mb->blobScale;
  for (Vec2 p : mb->outlineLoops()[0]) EXPECT_NEAR(Vec2::Distance(p, {1, 2}), r, r * 0.03f);
  EXPECT_NEAR(mb->FieldAt({1 + r, 2}), MetaballRenderer::kIso, 1e-3f);
}

TEST(Metaball, DropsFlowTogetherOnlyWhenClose) {
  Engine engine;
  auto* mb = GameObject::Create("Liquid")->AddComponent<MetaballRenderer>();
  float r = 0.1f * mb->blobScale;
  Vec2 apart[] = {{0, 0}, {r * 4, 0}};
  mb->SetDrops(apart, 0.1f);
  mb->BuildSurface();
  EXPECT_EQ(mb->outlineLoops().size(), 2u);
  Vec2 close[] = {{0, 0}, {r * 1.9f, 0}};
  mb->SetDrops(close, 0.1f);
  mb->BuildSurface();
  EXPECT_EQ(mb->outlineLoops().size(), 1u);
  // The bridge between them is liquid: the field there is above the level.
  EXPECT_GT(mb->FieldAt({r * 0.95f, 0}), MetaballRenderer::kIso);
}

TEST(Metaball, RunawayDropDoesNotBlowUpTheGrid) {
  Engine engine;
  auto* mb = GameObject::Create("Liquid")->AddComponent<MetaballRenderer>();
  Vec2 drops[] = {{0, 0}, {5000, -3000}};
  mb->SetDrops(drops, 0.05f);
  mb->BuildSurface();
  EXPECT_LE(static_cast<long long>(mb->field().nx) * mb->field().ny, 400LL * 400LL);
}

// The surface visits only the cells near some drop: a pool, a stream far above it and strays
// at the edges of the field must come out exactly as a walk of every cell of the same field.
TEST(Metaball, SurfaceOfScatteredDropsMatchesAWalkOfTheWholeField) {
  Engine engine;
  auto* mb = GameObject::Create("Liquid")->AddComponent<MetaballRenderer>();
  std::vector<Vec2> drops;
  for (int i = 0; i < 300; ++i) drops.push_back({-2 + 0.1f * (i % 40), 0.1f * (i / 40)});    // a pool
  for (int i = 0; i < 30; ++i) drops.push_back({0.3f + 0.02f * (i % 3), 3 + 0.09f * i});     // a stream
  drops.insert(drops.end(), {{-2.9f, 6}, {2.9f, 6.3f}, {-2.95f, -0.4f}, {1.55f, 1.2f}});        // strays
  for (int pass = 0; pass < 2; ++pass) {
    mb->SetDrops(drops, 0.05f);
    mb->BuildSurface();
    std::vector<std::vector<Vec2>> loops;
    MarchingSquares::Contours(mb->field(), MetaballRenderer::kIso, loops);
    std::vector<Vec2> vertices;
    std::vector<int> indices;
    MarchingSquares::Fill(mb->field(), MetaballRenderer::kIso, vertices, indices);
    ASSERT_EQ(mb->outlineLoops().size(), loops.size());
    EXPECT_GE(loops.size(), 5u) << "pool, stream and each stray";
    for (size_t k = 0; k < loops.size(); ++k) {
      ASSERT_EQ(mb->outlineLoops()[k].size(), loops[k].size());
      for (size_t p = 0; p < loops[k].size(); ++p) EXPECT_EQ(mb->outlineLoops()[k][p], loops[k][p]);
    }
    EXPECT_EQ(mb->fillVertices(), vertices);
    EXPECT_EQ(mb->fillIndices(), indices);
    // A second time round, one stray fewer: storage kept from the first pass must not linger.
    drops.pop_back();
  }
}
