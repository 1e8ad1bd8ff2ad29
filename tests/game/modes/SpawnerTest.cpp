/*
 * Tests a gold pool frame by frame in a bare engine: when it registers itself, how fast it fills
 * and which pieces it hands out. Each test builds its own PoolScene, with three pieces planned of
 * the first kind and two of the second. One test waits for the pool's own start timer; the others
 * call Init themselves and run 60 frames, by which time the fill must be over.
 */
#include <gtest/gtest.h>

#include <set>

#include "LiquidFixture.h"
#include "game/modes/GoldSpawner.h"

using namespace quill;

namespace {

struct PoolScene {
  PoolScene() {
    qm::Random::InitState(3);
    auto* go = qm::GameObject::Create("Gold pool");
    // Kept inactive until the prefabs and counts are set, so the component starts with its
    // settings in place.
    go->SetActive(false);
    pool = go->AddComponent<GoldSpawner>();
    pool->prefabs = {test::Template(go, "Coin A", "Coin", 0.1f), test::Template(go, "Coin B", "Coin", 0.1f)};
    pool->defaultCounts = {3, 2};
    go->SetActive(true);
  }
  qm::Engine engine;
  GoldSpawner* pool = nullptr;
};

TEST(Spawner, StartsItselfAfterATenthOfASecondAndFillsOnePiecePerFourFrames) {
  PoolScene s;
  s.engine.RunFrames(1);
  EXPECT_EQ(GoldSpawner::Instance, nullptr) << "registered only once its start timer fires";
  s.engine.RunSeconds(0.1f);
  ASSERT_EQ(GoldSpawner::Instance, s.pool);
  int frames = 0;
  int lastTotal = 0;
  while (!s.pool->isFilled() && frames < 100) {
    s.engine.RunFrames(1);
    ++frames;
    const int total = s.pool->Count(0) + s.pool->Count(1);
    EXPECT_LE(total - lastTotal, 1) << "at most one piece a frame";
    lastTotal = total;
  }
  // Five pieces have four gaps of four frames between them, hence 16 and not 20: the first piece's
  // own wait is left open.
  EXPECT_GE(frames, 4 * 4) << "five pieces take many frames";
  EXPECT_EQ(s.pool->Count(0), 3);
  EXPECT_EQ(s.pool->Count(1), 2);
  for (auto& list : s.pool->stack)
    for (auto& p : list) {
      EXPECT_FALSE(p->activeSelf());
      EXPECT_EQ(p->parent(), s.pool->gameObject);
    }
}

TEST(Spawner, HandsOutInactivePiecesTakesThemBackAndGrowsWhenAllAreOut) {
  PoolScene s;
  s.pool->Init();
  s.engine.RunFrames(60);
  ASSERT_TRUE(s.pool->isFilled());
  std::set<qm::GameObject*> handed;
  for (int i = 0; i < 3; ++i) {
    qm::GameObject* p = s.pool->Get(0);
    ASSERT_FALSE(p->activeSelf()) << "the caller activates it";
    p->SetActive(true);
    handed.insert(p);
  }
  EXPECT_EQ(handed.size(), 3u);
  qm::GameObject* extra = s.pool->Get(0);
  EXPECT_EQ(handed.count(extra), 0u);
  EXPECT_EQ(s.pool->Count(0), 4) << "a fourth piece was made";
  s.pool->ClearAll();
  for (auto* p : handed) EXPECT_FALSE(p->activeSelf());
  EXPECT_TRUE(handed.count(s.pool->Get(0))) << "pieces taken back are handed out again";

  EXPECT_EQ(s.pool->GetAt(1, 1), s.pool->stack[1][1].get()) << "by index, active or not";
  // The index comes first, then the kind. Index 9 is far past the two pieces of kind 1, yet just
  // one piece is added.
  qm::GameObject* past = s.pool->GetAt(9, 1);
  EXPECT_EQ(s.pool->Count(1), 3);
  EXPECT_EQ(s.pool->stack[1].back().get(), past);
}

TEST(Spawner, AnyKindPicksAmongTheKindsMade) {
  PoolScene s;
  s.pool->Init();
  s.engine.RunFrames(60);
  std::set<std::string> looks;
  for (int i = 0; i < 40; ++i) looks.insert(s.pool->Get(-1)->name);
  EXPECT_EQ(looks.size(), 2u);
}

TEST(Spawner, PiecesAskedForByIndexBeforeTheFillCountTowardsIt) {
  PoolScene s;
  s.pool->Init();
  qm::GameObject* early = s.pool->GetAt(0, 0);
  s.engine.RunFrames(60);
  EXPECT_EQ(s.pool->Count(0), 3);
  EXPECT_EQ(s.pool->stack[0][0].get(), early);
}

}  // namespace
