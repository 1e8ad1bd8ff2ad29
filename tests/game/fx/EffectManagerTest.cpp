/*
 * Loads the effect manager prefab into a fresh world and checks pooling, starting and finishing of
 * its effects. A test takes a copy with Get, starts it with Active on a point or a sprite
 * renderer, steps the engine, then reads the pool size, the active flags and the number of live
 * pieces. Get and Active go together: a copy counts as taken through being started, so the pool
 * tests start each copy before asking for the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fx/EffectManager.h"
#include "game/fx/ExplodeEffect.h"
#include "game/fx/SmokeEffect.h"
#include "game/fx/SmokeEffect2.h"
#include "game/fx/SoundManager.h"
#include "game/fx/SpriteShards.h"
#include "tests/game/fx/FxTestSupport.h"

namespace quill {
namespace {

// The shipped effect manager with its sixteen kinds.
struct Effects : test::FxWorld {
  Effects() {
    root = Load("prefabs/fx/effect_manager.json");
    effects = root->GetComponent<EffectManager>();
    // One frame runs before a test body touches the manager, so components have had an update when
    // the pools are first read.
    engine.RunFrames(1);
  }
  int Pool(int kind) { return static_cast<int>(effects->list[static_cast<size_t>(kind)].size()); }
  // A wall piece for the sprite-started kinds.
  qm::SpriteRenderer* Wall() {
    qm::GameObject* wall = qm::GameObject::Create("Wall");
    wall->transform->localPosition = {1, -1, 0};
    auto* sr = wall->AddComponent<qm::SpriteRenderer>();
    sr->sprite.SetPath("art/wall.svg");
    return sr;
  }
  // Adds particles and sprite shards found anywhere under the effect, so that one check serves
  // kinds built from either.
  int Alive(EffectAbstract* e) {
    int n = 0;
    for (auto* ps : e->GetComponentsInChildren<qm::ParticleSystem>()) n += ps->particleCount();
    for (auto* s : e->GetComponentsInChildren<SpriteShards>()) n += s->shardCount();
    return n;
  }

  qm::GameObject* root = nullptr;
  EffectManager* effects = nullptr;
};

TEST(EffectManager, EveryKindHasAPoolOfFourHiddenCopiesThatPlayWhenStarted) {
  Effects fx;
  ASSERT_EQ(fx.effects->list.size(), 16u);
  for (int kind = 0; kind < 16; ++kind) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(fx.Pool(kind), EffectManager::StartingCopies);
    for (auto& e : fx.effects->list[static_cast<size_t>(kind)]) EXPECT_FALSE(e->gameObject->activeSelf());
    EffectAbstract* e = fx.effects->Get(kind);
    ASSERT_TRUE(e);
    // Kind 6 is started by a sprite too but is left out of the SmokeEffect check above 6, so the
    // two ranges differ on purpose in their lower end.
    const bool bySprite = kind >= 6 && kind <= 10;
    if (kind >= 7 && kind <= 10) {
      EXPECT_TRUE(dynamic_cast<SmokeEffect*>(e)) << "started with a sprite renderer";
    }
    if (bySprite) e->Active(fx.Wall());
    else e->Active(qm::Vec3(-1, 2, 0));
    fx.engine.RunFrames(3);
    EXPECT_TRUE(e->gameObject->activeSelf());
    EXPECT_GT(fx.Alive(e), 0) << "nothing flies";
  }
}

TEST(EffectManager, ASmokeEffectKindHandsOutOneCopyThatPlaysOnceAtTheLastPlace) {
  Effects fx;
  EffectAbstract* first = fx.effects->Get(7);
  first->Active(qm::Vec3(-2, 0, 0));
  EffectAbstract* second = fx.effects->Get(7);
  EXPECT_EQ(first, second);
  // Starting the same copy again moves it from (-2, 0) to (2, 1) and restarts its particles.
  second->Active(qm::Vec3(2, 1, 0));
  EXPECT_EQ(qm::Vec2(second->transform->position()), qm::Vec2(2, 1));
  fx.engine.RunFrames(2);
  int playing = 0;
  for (auto& e : fx.effects->list[7]) playing += e->gameObject->activeSelf();
  EXPECT_EQ(playing, 1);
  auto* dust = second->GetComponentInChildren<qm::ParticleSystem>();
  // The starts lie at x = -2 and x = 2, so a particle left from the first one would sit well below
  // the 0.5 limit.
  for (const auto& p : dust->Particles()) EXPECT_GT(p.position.x, 0.5f) << "a particle of the first start is left";
}

TEST(EffectManager, AFifthBurstWhileFourPlayGrowsThePoolAndFinishedOnesComeBack) {
  Effects fx;
  std::vector<EffectAbstract*> taken;
  for (int i = 0; i < 5; ++i) {
    EffectAbstract* e = fx.effects->Get(3);
    ASSERT_TRUE(dynamic_cast<ExplodeEffect*>(e));
    // Each copy is started before the next Get, which keeps it in use. The fifth request therefore
    // finds no idle copy and the pool grows from four to five.
    e->Active(qm::Vec3(static_cast<float>(i) - 2, 0, 0));
    taken.push_back(e);
  }
  EXPECT_EQ(fx.Pool(3), 5);
  for (size_t i = 0; i < taken.size(); ++i)
    for (size_t j = i + 1; j < taken.size(); ++j) EXPECT_NE(taken[i], taken[j]);
  EXPECT_TRUE(taken[0]->IsUsing());

  fx.Run(1.5f);
  for (EffectAbstract* e : taken) {
    EXPECT_FALSE(e->IsUsing()) << "done playing";
    EXPECT_FALSE(e->gameObject->activeSelf());
  }
  // With all five idle again, Get hands out the first one taken and the pool stays at five.
  EXPECT_EQ(fx.effects->Get(3), taken[0]);
  EXPECT_EQ(fx.Pool(3), 5);
}

TEST(EffectManager, AWallBreaksIntoShardsOfItsOwnPictureAcrossItsWholeArea) {
  Effects fx;
  qm::SpriteRenderer* wall = fx.Wall();
  EffectAbstract* e = fx.effects->Get(7);
  e->Active(wall);
  auto* shards = e->GetComponentInChildren<SpriteShards>();
  ASSERT_TRUE(shards);
  EXPECT_EQ(shards->shardCount(), 4 * 4 * 2);
  qm::WorldBounds wallBox, shardBox;
  ASSERT_TRUE(wall->GetBounds(wallBox));
  ASSERT_TRUE(shards->GetBounds(shardBox));
  EXPECT_TRUE(shardBox.Overlaps(wallBox));
  EXPECT_NEAR(shardBox.min.x, wallBox.min.x, 0.3f);
  EXPECT_NEAR(shardBox.max.y, wallBox.max.y, 0.3f);
  EXPECT_EQ(qm::Vec2(e->transform->position()), (wallBox.min + wallBox.max) * 0.5f);
  // After half a second the lowest shard must be below the wall's own lower edge; one more second,
  // 1.5 s in all, must outlast the shards.
  fx.Run(0.5f);
  ASSERT_TRUE(shards->GetBounds(shardBox));
  EXPECT_LT(shardBox.min.y, wallBox.min.y) << "the shards fall";
  fx.Run(1.0f);
  EXPECT_FALSE(shards->IsAlive());
}

TEST(EffectManager, TheSharedSineStepsATwentiethOfATurnEachFrame) {
  Effects fx;
  fx.effects->a = 0;
  for (int frame = 0; frame < 45; ++frame) {
    // 0.15707964 is a fortieth of a full turn in radians (pi / 20), so the sine repeats after 40
    // frames. Frame 0 expects sin 0 = 0, frame 10 expects 1 and frame 40 expects 0 again; running
    // 45 frames covers the wrap.
    const float expected = std::sin(static_cast<float>(frame % 40) * 0.15707964f);
    fx.engine.RunFrames(1);
    EXPECT_NEAR(fx.effects->GetSinValue(), expected, 2e-5f) << frame;
  }
}

TEST(EffectManager, TheInGameFireworksBangAndBothShowsPlay) {
  Effects fx;
  SoundManager* sound = fx.Load("prefabs/fx/sound_manager.json")->GetComponent<SoundManager>();
  fx.engine.RunFrames(1);
  fx.effects->PlayFireWork2();
  EXPECT_EQ(fx.recorder().PlaysOf("firework").size(), 1u);
  for (auto& ps : fx.effects->fireworks2) EXPECT_TRUE(ps->isPlaying());
  for (auto& ps : fx.effects->fireworks) EXPECT_FALSE(ps->isPlaying());
  fx.effects->PlayFireWork();
  for (auto& ps : fx.effects->fireworks) EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(fx.recorder().PlaysOf("firework").size(), 1u) << "the win screen's show is silent";
  // The manager is reached through a static Instance, so it is destroyed here while the world's
  // engine still exists.
  qm::Destroy(sound->gameObject);
}

}  // namespace
}  // namespace quill
