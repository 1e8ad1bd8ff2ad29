/*
 * Samples the shipped chest skeleton's animations and compares the resulting looks, which hold a
 * transform per bone and a picture and colour per slot. Sequences show what stays true throughout
 * an animation, while their first and last looks show whether poses join up. The shut idle must
 * loop, opening must end on the first pose of the glow, and the glow must loop too, so the three
 * can play one after another without a jump.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/SkeletonLook.h"

using namespace qm;
using qm::test::SkeletonLook;

namespace {

std::shared_ptr<SkeletonData> LoadChest() { return test::LoadShippedSkeleton("skeletons/chest.json"); }
std::vector<SkeletonLook> Sequence(const std::shared_ptr<SkeletonData>& data, const std::string& anim, int n = 12) {
  return test::SampleSequence(data, anim, n);
}
SkeletonLook Sample(const std::shared_ptr<SkeletonData>& data, const std::string& anim, float time) {
  return test::SampleLook(data, anim, time);
}
// Where a slot's bone puts a probe point.
Vec2 Probe(const std::shared_ptr<SkeletonData>& data, const SkeletonLook& l, size_t slot) {
  // The probe sits off the bone's origin on purpose: a bone turning about its own origin leaves
  // that point in place, but moves (0.1, 0.1).
  return Vec2(l.bones[static_cast<size_t>(data->slots[slot].bone)].Apply(Vec3{0.1f, 0.1f, 0}));
}
std::string Shown(const std::shared_ptr<SkeletonData>& data, const SkeletonLook& l, const char* slot) {
  return l.attachments[static_cast<size_t>(data->FindSlot(slot))];
}
// Two looks differ if a slot shows another picture, its probe point moved more than 0.001, or its
// colour changed. Pictures go first: once those lists are equal they have the same length, so one
// index serves both looks.
bool Differs(const std::shared_ptr<SkeletonData>& data, const SkeletonLook& a, const SkeletonLook& b) {
  if (a.attachments != b.attachments) return true;
  for (size_t i = 0; i < a.attachments.size(); ++i) {
    if (Vec2::Distance(Probe(data, a, i), Probe(data, b, i)) > 1e-3f) return true;
    // The four channel differences are added before the test, so small shifts count together:
    // 0.0004 in each channel makes 0.0016 and is a difference.
    if (std::abs(a.colors[i].a - b.colors[i].a) + std::abs(a.colors[i].r - b.colors[i].r) +
            std::abs(a.colors[i].g - b.colors[i].g) + std::abs(a.colors[i].b - b.colors[i].b) > 1e-3f)
      return true;
  }
  return false;
}

TEST(ChestSkeleton, HoldsTheThreeAnimationsOfAChest) {
  auto data = LoadChest();
  ASSERT_TRUE(data);
  for (const char* name : {"chest/idle", "chest/open", "chest/open_light"}) {
    const AnimationData* a = data->FindAnimation(name);
    ASSERT_TRUE(a) << name;
    EXPECT_GT(a->duration, 0.5f) << name;
  }
}

TEST(ChestSkeleton, IdleStaysShutWhileItShimmers) {
  auto data = LoadChest();
  ASSERT_TRUE(data);
  auto seq = Sequence(data, "chest/idle", 25);
  bool moves = false;
  for (const SkeletonLook& l : seq) {
    EXPECT_EQ(Shown(data, l, "lid"), "lid");
    EXPECT_EQ(Shown(data, l, "lidInside"), "");
    EXPECT_EQ(Shown(data, l, "treasure"), "");
    // The first look is compared with itself and adds nothing; a single later look that differs is
    // enough.
    moves = moves || Differs(data, l, seq.front());
  }
  EXPECT_TRUE(moves);
  // It loops without a jump.
  EXPECT_FALSE(Differs(data, seq.front(), seq.back()));
}

TEST(ChestSkeleton, OpenThrowsTheLidBackOnTheGoldAndEndsWhereTheGlowBegins) {
  auto data = LoadChest();
  ASSERT_TRUE(data);
  auto seq = Sequence(data, "chest/open", 19);
  EXPECT_EQ(Shown(data, seq.front(), "lid"), "lid");
  EXPECT_EQ(Shown(data, seq.front(), "treasure"), "");
  const SkeletonLook& end = seq.back();
  EXPECT_EQ(Shown(data, end, "lid"), "");
  EXPECT_EQ(Shown(data, end, "lidInside"), "lid-open");
  EXPECT_EQ(Shown(data, end, "treasure"), "gold");
  EXPECT_EQ(Shown(data, end, "glow"), "glow");
  // The lid moves on its way, not only swaps its picture.
  const size_t lid = static_cast<size_t>(data->FindSlot("lid"));
  // Measures the greatest distance from the starting pose over the whole sequence, so a lid that
  // swings out and comes back still counts as moving.
  float furthest = 0;
  for (const SkeletonLook& l : seq) furthest = std::max(furthest, Vec2::Distance(Probe(data, l, lid), Probe(data, seq.front(), lid)));
  EXPECT_GT(furthest, 0.03f);
  // The glow picks up from the open lid's last pose.
  EXPECT_FALSE(Differs(data, end, Sample(data, "chest/open_light", 0)));
}

TEST(ChestSkeleton, OpenLightKeepsTheLidOpenAndPulses) {
  auto data = LoadChest();
  ASSERT_TRUE(data);
  auto seq = Sequence(data, "chest/open_light", 25);
  const size_t glow = static_cast<size_t>(data->FindSlot("glow"));
  // Starting from opposite ends of the alpha range lets the first sample set both values. Alphas
  // running from 0.6 to 0.9 would give a spread of 0.3, well over the 0.1 asked for.
  float dimmest = 1, brightest = 0;
  for (const SkeletonLook& l : seq) {
    EXPECT_EQ(Shown(data, l, "lid"), "");
    EXPECT_EQ(Shown(data, l, "lidInside"), "lid-open");
    EXPECT_EQ(Shown(data, l, "glow"), "glow");
    dimmest = std::min(dimmest, l.colors[glow].a);
    brightest = std::max(brightest, l.colors[glow].a);
  }
  EXPECT_GT(brightest - dimmest, 0.1f);
  EXPECT_FALSE(Differs(data, seq.front(), seq.back()));
}

}  // namespace
