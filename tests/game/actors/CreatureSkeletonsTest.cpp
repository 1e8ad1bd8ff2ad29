/*
 * Checks the shipped creatures' animation names from two sides against one table. The first test
 * loads each skeleton file directly and requires every listed animation to exist, last long enough
 * and have keys spread over time. The second builds each prefab in a level and requires its
 * creature to name exactly the listed animations and to use the listed skeleton. A name changed in
 * the code, the table or the asset therefore fails at least one of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/reflect/Assets.h"
#include "game/actors/Creature.h"
#include "game/actors/Princess.h"
#include "tests/game/actors/CreatureFixture.h"

using namespace quill;

namespace {

// One creature's row. The order of the animations is free, because both lists are sorted before
// they are compared, but a repeated name counts.
struct Kind {
  const char* prefab;
  const char* skeleton;
  std::vector<std::string> animations;  // every name the creature's rules play
};

// The names each creature's behaviour asks its skeleton for.
const Kind kinds[] = {
    {"prefabs/goblin.json", "skeletons/goblin.json",
     {"idle", "run", "walk2", "attack", "getcoin", "win", "die", "die_poisongas", "frezzen", "hoada"}},
    {"prefabs/goblin_archer.json", "skeletons/goblin_archer.json",
     {"idle", "idle_run", "attack", "die", "die_poisongas", "frezzen", "hoada"}},
    {"prefabs/goblin_thief.json", "skeletons/goblin_thief.json",
     {"idle", "run", "eat", "eat_loop", "open_chest", "win", "die", "gethit_poison", "die_cold", "hoada"}},
    {"prefabs/princess.json", "skeletons/princess.json",
     {"idle", "thaoxich", "win", "win_loop", "walk(thoimienxich)", "die(red)", "die_cold", "hoada"}},
    {"prefabs/spider.json", "skeletons/spider.json", {"idle", "run", "thoimien", "attack", "die", "frezzen", "hoada"}},
    {"prefabs/medusa.json", "skeletons/medusa.json",
     {"map22/lv3_idle", "map22/lv3_walk", "map22/lv3_attack", "die_Fire", "die_poisongas", "frezzen"}},
    {"prefabs/plant.json", "skeletons/plant.json", {"idle", "map21/lv3_attack", "eat_loop", "die", "die_poisongas", "die_cold"}},
};

// An animation that moves: some bone or slot changes between two keys at different times.
bool Moves(const qm::AnimationData& a) {
  // Judges by key times alone and relies on keys being in time order: keys at 0 and 0.5 count, a
  // single key does not. The size test comes first because front and back are undefined on an
  // empty list.
  auto spans = [](const auto& keys) { return keys.size() >= 2 && keys.back().time > keys.front().time; };
  for (const qm::BoneTimeline& b : a.bones)
    if (spans(b.rotate) || spans(b.translate) || spans(b.scale)) return true;
  for (const qm::SlotTimeline& s : a.slots)
    if (spans(s.color) || spans(s.attachment)) return true;
  return false;
}

TEST(CreatureSkeletons, EachHoldsEveryAnimationItsRulesPlayAsARealPoseSequence) {
  qm::Assets::SetRoot(QM_ASSETS_DIR);
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.skeleton);
    std::vector<std::string> errors;
    auto data = qm::SkeletonData::LoadFile(k.skeleton, errors);
    for (auto& e : errors) ADD_FAILURE() << e;
    // A fatal check leaves the whole test, so the kinds after a broken skeleton are not examined
    // in that run.
    ASSERT_TRUE(data);
    for (const std::string& name : k.animations) {
      const qm::AnimationData* a = data->FindAnimation(name);
      ASSERT_TRUE(a) << name;
      EXPECT_GT(a->duration, 0.2f) << name;
      EXPECT_TRUE(Moves(*a)) << name;
    }
  }
}

// The creature in each prefab asks for exactly the names above, on the skeleton it is given.
TEST(CreatureSkeletons, EachPrefabsCreaturePlaysItsOwnSkeleton) {
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.prefab);
    test::CreatureLevel level;
    qm::GameObject* go = level.Place(k.prefab, {0, 0});
    ASSERT_TRUE(go);
    std::vector<std::string> asked;
    qm::SkeletonAnimation* anim = nullptr;
    // The princess is looked up separately because her names come from her own class. If neither
    // component is found, anim stays null and the check below stops the test.
    if (auto* c = go->GetComponent<Creature>()) {
      asked = c->AnimationNames();
      anim = c->anim.get();
    } else if (auto* p = go->GetComponent<Princess>()) {
      asked = Princess::AnimationNames();
      anim = p->anim.get();
    }
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->skeletonData.Path(), k.skeleton);
    std::vector<std::string> want = k.animations;
    std::sort(asked.begin(), asked.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(asked, want);
    for (const std::string& name : k.animations) EXPECT_TRUE(anim->HasAnimation(name)) << name;
  }
}

}  // namespace
