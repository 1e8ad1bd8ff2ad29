/*
 * Checks the shipped hero skeleton's data: that skins 0, 1 and 2 fill the slots and differ in
 * outfit, and that the named animations exist, move and differ from idle. Each test gets the data
 * from LoadHero and stops if that gives null. The skin tests ask a Skeleton which attachment a
 * slot resolves to. The pose tests go through Sample, which gives bone positions and attachment
 * names at a chosen time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/reflect/Prefab.h"
#include "tests/support/SkeletonLook.h"

using namespace qm;

namespace {

std::shared_ptr<SkeletonData> LoadHero() { return test::LoadShippedSkeleton("skeletons/hero.json"); }
using Pose = test::SkeletonLook;
// Looping, so a time past the end samples the next turn.
Pose Sample(const std::shared_ptr<SkeletonData>& data, const std::string& anim, float time) {
  return test::SampleLook(data, anim, time, true);
}
float Distance(const Pose& a, const Pose& b) { return test::BoneDistance(a, b); }

TEST(HeroSkeleton, HasTheNumberedSkinsAndTheGameAnimations) {
  auto data = LoadHero();
  ASSERT_TRUE(data);
  for (const char* skin : {"0", "1", "2"}) {
    const SkinData* s = data->FindSkin(skin);
    ASSERT_TRUE(s) << skin;
    // Every slot that shows something at rest shows it in every skin (from the skin or the
    // default skin).
    Skeleton skel(data);
    ASSERT_TRUE(skel.SetSkin(skin));
    for (size_t i = 0; i < data->slots.size(); ++i) {
      // A slot with no attachment at rest is meant to be empty, so no skin has to fill it.
      if (data->slots[i].attachment.empty()) continue;
      EXPECT_TRUE(skel.GetAttachment(static_cast<int>(i))) << "skin " << skin << " slot " << data->slots[i].name;
    }
  }
  for (const char* anim : {"idle", "run", "gethit", "win"}) {
    const AnimationData* a = data->FindAnimation(anim);
    ASSERT_TRUE(a) << anim;
    EXPECT_GT(a->duration, 0.2f) << anim;
    EXPECT_FALSE(a->bones.empty()) << anim;
  }
}

TEST(HeroSkeleton, SkinsDifferInOutfitImages) {
  auto data = LoadHero();
  ASSERT_TRUE(data);
  int torso = data->FindSlot("torso"), hat = data->FindSlot("hat");
  ASSERT_GE(torso, 0);
  ASSERT_GE(hat, 0);
  // Sets drop duplicates, so a size of 3 below means that no two skins share an image in that
  // slot.
  std::set<std::string> torsos, hats;
  for (const char* skin : {"0", "1", "2"}) {
    Skeleton skel(data);
    skel.SetSkin(skin);
    torsos.insert(skel.GetAttachment(torso)->image);
    hats.insert(skel.GetAttachment(hat)->image);
  }
  EXPECT_EQ(torsos.size(), 3u);
  EXPECT_EQ(hats.size(), 3u);
}

TEST(HeroSkeleton, EveryAnimationIsItsOwnPoseSequence) {
  auto data = LoadHero();
  ASSERT_TRUE(data);
  const AnimationData* idle = data->FindAnimation("idle");
  ASSERT_TRUE(idle);
  // Idle itself moves, gently.
  float idleMotion = Distance(Sample(data, "idle", 0), Sample(data, "idle", idle->duration / 2));
  // Under 0.005 idle would look frozen; its upper limit, 0.1, is the distance the other animations
  // must exceed.
  EXPECT_GT(idleMotion, 0.005f);
  EXPECT_LT(idleMotion, 0.1f);
  for (const char* anim : {"run", "gethit", "win"}) {
    const AnimationData* a = data->FindAnimation(anim);
    ASSERT_TRUE(a);
    // The largest distance over all samples counts, since a single moment may well resemble idle
    // or the first pose.
    float furthest = 0, motion = 0;
    Pose first = Sample(data, anim, 0);
    for (int i = 1; i <= 8; ++i) {
      // The 1e-3 keeps the last sample just short of the end, where looping could wrap it to the
      // first pose. A 0.8 s animation is sampled at 0.099, 0.199 and so on up to 0.799.
      float t = a->duration * static_cast<float>(i) / 8.0f - 1e-3f;
      Pose p = Sample(data, anim, t);
      furthest = std::max(furthest, Distance(p, Sample(data, "idle", std::fmod(t, idle->duration))));
      motion = std::max(motion, Distance(p, first));
    }
    EXPECT_GT(furthest, 0.1f) << anim << " looks like idle";
    EXPECT_GT(motion, 0.1f) << anim << " does not move";
  }
  // The fall of the death ends lying down: the head far below where it stands.
  int head = data->FindBone("head");
  Pose dead = Sample(data, "gethit", data->FindAnimation("gethit")->duration);
  Pose standing = Sample(data, "idle", 0);
  // Heights grow upwards, so a lower head has a smaller ty; the 0.3 margin keeps a small dip from
  // passing.
  EXPECT_LT(dead.bones[static_cast<size_t>(head)].ty, standing.bones[static_cast<size_t>(head)].ty - 0.3f);
}

TEST(HeroSkeleton, FacesChangeForHitAndWin) {
  auto data = LoadHero();
  ASSERT_TRUE(data);
  int head = data->FindSlot("head");
  EXPECT_EQ(Sample(data, "idle", 0.1f).attachments[static_cast<size_t>(head)], "head");
  EXPECT_EQ(Sample(data, "gethit", 0.1f).attachments[static_cast<size_t>(head)], "head-hurt");
  EXPECT_EQ(Sample(data, "win", 0.1f).attachments[static_cast<size_t>(head)], "head-happy");
}

}  // namespace
