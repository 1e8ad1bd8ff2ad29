/*
 * Checks the shipped hero skeleton against the animation names the tests expect, without building
 * a hero or a scene. One list of names drives the first two tests: each name must exist, move,
 * differ from the idle stance and differ from the other names. Poses are sampled into looks made
 * of bones, attachments and colours, and the comparisons allow a small tolerance. The last test
 * reads the sword slots by index to see which blade is shown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tests/support/SkeletonLook.h"

using namespace qm;

namespace {

// Every animation the hero plays, as the game names them.
std::vector<std::string> GameAnimations() {
  std::vector<std::string> names = {
      "idle", "thinking", "idle_coin", "thinking_banana", "thinking_key", "thinking_chicken",
      "run", "run_carnivorous",
      "getcoin", "win3", "win", "win_sword_back", "win_key", "win_banana", "win_torch", "win_diamond", "win_drag",
      "win_shiel", "win_chicken", "pin/catkiem_laycoin", "pin/catkiem_laycoin_win",
      "key", "lose", "lose_loop", "lose_sword2", "getthesword", "kill_sword2"};
  // The ones with armed variants.
  for (const char* armed : {"idle", "run", "gethit", "gethit_poison", "die_cold", "hoada", "win", "key"})
    for (const char* suffix : {"_sword", "_sword2"}) names.push_back(std::string(armed) + suffix);
  // Only these four unarmed names are added, since idle, run, win and key are already in the list
  // above. A name listed twice would fail the pairwise test, which would compare a sequence with
  // itself.
  for (const char* death : {"gethit", "gethit_poison", "die_cold", "hoada"}) names.push_back(death);
  return names;
}

std::shared_ptr<SkeletonData> LoadHero() { return test::LoadShippedSkeleton("skeletons/hero.json"); }
using Look = test::SkeletonLook;
Look Sample(const std::shared_ptr<SkeletonData>& data, const std::string& anim, float time) {
  return test::SampleLook(data, anim, time);
}
using test::BoneDistance;
// Attachments must match exactly, while bones may differ by up to 0.001 and the summed red, green
// and blue differences of each colour by as much. The cheap checks come first, so colours are
// compared only when the rest agrees.
bool SameLook(const Look& a, const Look& b) {
  if (a.attachments != b.attachments || BoneDistance(a, b) > 1e-3f) return false;
  for (size_t i = 0; i < a.colors.size(); ++i)
    if (std::abs(a.colors[i].r - b.colors[i].r) + std::abs(a.colors[i].g - b.colors[i].g) +
            std::abs(a.colors[i].b - b.colors[i].b) > 1e-3f)
      return false;
  return true;
}
// Eight moments through the animation.
std::vector<Look> Sequence(const std::shared_ptr<SkeletonData>& data, const std::string& anim) {
  // The pairwise test below indexes moments 0 to 7, so its bound must change together with this 8.
  return test::SampleSequence(data, anim, 8);
}

TEST(HeroAnimations, TheSkeletonHoldsEveryAnimationTheHeroPlays) {
  auto data = LoadHero();
  ASSERT_TRUE(data);
  for (const std::string& name : GameAnimations()) {
    const AnimationData* a = data->FindAnimation(name);
    ASSERT_TRUE(a) << name;
    EXPECT_GT(a->duration, 0.2f) << name;
  }
}

TEST(HeroAnimations, EachIsItsOwnMovingPoseSequence) {
  auto data = LoadHero();
  ASSERT_TRUE(data);
  std::vector<std::string> names = GameAnimations();
  std::map<std::string, std::vector<Look>> sequences;
  for (const std::string& n : names) sequences[n] = Sequence(data, n);
  Look standing = Sample(data, "idle", 0);
  for (const std::string& n : names) {
    const std::vector<Look>& seq = sequences[n];
    // Something moves or changes in it.
    bool changes = false;
    for (const Look& l : seq) changes = changes || !SameLook(l, seq.front());
    EXPECT_TRUE(changes) << n << " stands still";
    // It is not idle's standing pose with a prop added: some moment is posed differently.
    if (n != "idle") {
      // Only bone distance counts here, so an animation that merely swaps an attachment or a
      // colour on idle's pose stays at 0 and fails.
      float furthest = 0;
      for (const Look& l : seq) furthest = std::max(furthest, BoneDistance(l, standing));
      EXPECT_GT(furthest, 0.05f) << n << " is posed like idle";
    }
  }
  for (size_t i = 0; i < names.size(); ++i)
    for (size_t j = i + 1; j < names.size(); ++j) {
      // Stays true only if all eight moments match in step; the inner loop stops at the first
      // difference, which is enough to tell two animations apart.
      bool same = true;
      for (size_t k = 0; k < 8 && same; ++k) same = SameLook(sequences[names[i]][k], sequences[names[j]][k]);
      EXPECT_FALSE(same) << names[i] << " and " << names[j] << " are the same";
    }
}

TEST(HeroAnimations, ArmedVariantsShowTheirSwordAndUnarmedOnesNone) {
  auto data = LoadHero();
  ASSERT_TRUE(data);
  int sword = data->FindSlot("sword"), back = data->FindSlot("swordBack");
  // Both indices are cast to size_t below, where a negative one would turn into a huge index, so
  // the test stops here if a slot was not found.
  ASSERT_GE(sword, 0);
  ASSERT_GE(back, 0);
  for (const char* base : {"idle", "run", "gethit", "gethit_poison", "die_cold", "hoada", "win", "key"}) {
    SCOPED_TRACE(base);
    EXPECT_EQ(Sample(data, base, 0.1f).attachments[static_cast<size_t>(sword)], "");
    EXPECT_EQ(Sample(data, std::string(base) + "_sword", 0.1f).attachments[static_cast<size_t>(sword)], "sword");
    EXPECT_EQ(Sample(data, std::string(base) + "_sword2", 0.1f).attachments[static_cast<size_t>(sword)], "sword2");
  }
  // Put away on the back once the coin is taken.
  EXPECT_EQ(Sample(data, "win_sword_back", 0.1f).attachments[static_cast<size_t>(back)], "sword");
  // At 1.1 s the hand must already be empty and the sword on the back.
  Look laid = Sample(data, "pin/catkiem_laycoin", 1.1f);
  EXPECT_EQ(laid.attachments[static_cast<size_t>(sword)], "");
  EXPECT_EQ(laid.attachments[static_cast<size_t>(back)], "sword");
}

}  // namespace
