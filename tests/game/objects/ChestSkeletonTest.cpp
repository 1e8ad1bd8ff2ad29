#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/reflect/Assets.h"

using namespace qm;

namespace {

std::shared_ptr<SkeletonData> LoadChest() {
  Assets::SetRoot(QM_ASSETS_DIR);
  std::vector<std::string> errors;
  auto data = SkeletonData::LoadFile("skeletons/chest.json", errors);
  for (auto& e : errors) ADD_FAILURE() << e;
  return data;
}

// What the chest shows at a moment of an animation: each slot's picture and tint and where its
// bone puts a probe point.
struct Look {
  std::vector<std::string> attachments;
  std::vector<Color> colors;
  std::vector<Vec2> probes;
};
Look Sample(const std::shared_ptr<SkeletonData>& data, const std::string& anim, float time) {
  Skeleton skel(data);
  AnimationState state(data);
  state.SetAnimation(0, anim, false);
  state.Update(time);
  state.Apply(skel);
  skel.UpdateWorldTransform();
  Look l;
  for (size_t i = 0; i < skel.slots.size(); ++i) {
    l.attachments.push_back(skel.slots[i].attachment);
    l.colors.push_back(skel.slots[i].color);
    const Affine2D& m = skel.bones[static_cast<size_t>(data->slots[i].bone)].world;
    l.probes.push_back(Vec2(m.Apply(Vec3{0.1f, 0.1f, 0})));
  }
  return l;
}
std::string Shown(const std::shared_ptr<SkeletonData>& data, const Look& l, const char* slot) {
  return l.attachments[static_cast<size_t>(data->FindSlot(slot))];
}
bool Differs(const Look& a, const Look& b) {
  if (a.attachments != b.attachments) return true;
  for (size_t i = 0; i < a.probes.size(); ++i) {
    if (Vec2::Distance(a.probes[i], b.probes[i]) > 1e-3f) return true;
    if (std::abs(a.colors[i].a - b.colors[i].a) + std::abs(a.colors[i].r - b.colors[i].r) +
            std::abs(a.colors[i].g - b.colors[i].g) + std::abs(a.colors[i].b - b.colors[i].b) > 1e-3f)
      return true;
  }
  return false;
}
std::vector<Look> Sequence(const std::shared_ptr<SkeletonData>& data, const std::string& anim, int n = 12) {
  const AnimationData* a = data->FindAnimation(anim);
  std::vector<Look> out;
  for (int i = 0; i + 1 < n; ++i) out.push_back(Sample(data, anim, a->duration * static_cast<float>(i) / (n - 1)));
  out.push_back(Sample(data, anim, a->duration));
  return out;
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
  for (const Look& l : seq) {
    EXPECT_EQ(Shown(data, l, "lid"), "lid");
    EXPECT_EQ(Shown(data, l, "lidInside"), "");
    EXPECT_EQ(Shown(data, l, "treasure"), "");
    moves = moves || Differs(l, seq.front());
  }
  EXPECT_TRUE(moves);
  // It loops without a jump.
  EXPECT_FALSE(Differs(seq.front(), seq.back()));
}

TEST(ChestSkeleton, OpenThrowsTheLidBackOnTheGoldAndEndsWhereTheGlowBegins) {
  auto data = LoadChest();
  ASSERT_TRUE(data);
  auto seq = Sequence(data, "chest/open", 19);
  EXPECT_EQ(Shown(data, seq.front(), "lid"), "lid");
  EXPECT_EQ(Shown(data, seq.front(), "treasure"), "");
  const Look& end = seq.back();
  EXPECT_EQ(Shown(data, end, "lid"), "");
  EXPECT_EQ(Shown(data, end, "lidInside"), "lid-open");
  EXPECT_EQ(Shown(data, end, "treasure"), "gold");
  EXPECT_EQ(Shown(data, end, "glow"), "glow");
  // The lid moves on its way, not only swaps its picture.
  const size_t lid = static_cast<size_t>(data->FindSlot("lid"));
  float furthest = 0;
  for (const Look& l : seq) furthest = std::max(furthest, Vec2::Distance(l.probes[lid], seq.front().probes[lid]));
  EXPECT_GT(furthest, 0.03f);
  // The glow picks up from the open lid's last pose.
  EXPECT_FALSE(Differs(end, Sample(data, "chest/open_light", 0)));
}

TEST(ChestSkeleton, OpenLightKeepsTheLidOpenAndPulses) {
  auto data = LoadChest();
  ASSERT_TRUE(data);
  auto seq = Sequence(data, "chest/open_light", 25);
  const size_t glow = static_cast<size_t>(data->FindSlot("glow"));
  float dimmest = 1, brightest = 0;
  for (const Look& l : seq) {
    EXPECT_EQ(Shown(data, l, "lid"), "");
    EXPECT_EQ(Shown(data, l, "lidInside"), "lid-open");
    EXPECT_EQ(Shown(data, l, "glow"), "glow");
    dimmest = std::min(dimmest, l.colors[glow].a);
    brightest = std::max(brightest, l.colors[glow].a);
  }
  EXPECT_GT(brightest - dimmest, 0.1f);
  EXPECT_FALSE(Differs(seq.front(), seq.back()));
}

}  // namespace
