#pragma once
// What a shipped skeleton shows at a moment of one of its animations, for the tests that check
// each animation is a real pose sequence.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/reflect/Assets.h"

namespace qm::test {

// A skeleton under assets/; every load problem fails the test.
inline std::shared_ptr<SkeletonData> LoadShippedSkeleton(const std::string& path) {
  Assets::SetRoot(QM_ASSETS_DIR);
  std::vector<std::string> errors;
  auto data = SkeletonData::LoadFile(path, errors);
  for (auto& e : errors) ADD_FAILURE() << e;
  return data;
}

// Every bone's pose (skeleton space) and every slot's picture and tint.
struct SkeletonLook {
  std::vector<Affine2D> bones;
  std::vector<std::string> attachments;
  std::vector<Color> colors;
};

inline SkeletonLook SampleLook(const std::shared_ptr<SkeletonData>& data, const std::string& anim, float time,
                               bool loop = false) {
  Skeleton skel(data);
  AnimationState state(data);
  state.SetAnimation(0, anim, loop);
  state.Update(time);
  state.Apply(skel);
  skel.UpdateWorldTransform();
  SkeletonLook l;
  for (auto& b : skel.bones) l.bones.push_back(b.world);
  for (auto& s : skel.slots) {
    l.attachments.push_back(s.attachment);
    l.colors.push_back(s.color);
  }
  return l;
}

// `n` moments evenly through the animation, its first and its last frame included.
inline std::vector<SkeletonLook> SampleSequence(const std::shared_ptr<SkeletonData>& data, const std::string& anim,
                                                int n) {
  const AnimationData* a = data->FindAnimation(anim);
  std::vector<SkeletonLook> out;
  for (int i = 0; i + 1 < n; ++i)
    out.push_back(SampleLook(data, anim, a->duration * static_cast<float>(i) / static_cast<float>(n - 1)));
  out.push_back(SampleLook(data, anim, a->duration));
  return out;
}

// How far apart two poses are: the largest move of any bone's origin or axis tip.
inline float BoneDistance(const SkeletonLook& a, const SkeletonLook& b) {
  float d = 0;
  for (size_t i = 0; i < a.bones.size(); ++i)
    for (Vec3 probe : {Vec3{0, 0}, Vec3{0.2f, 0}, Vec3{0, 0.2f}})
      d = std::max(d, Vec3::Distance(a.bones[i].Apply(probe), b.bones[i].Apply(probe)));
  return d;
}

}  // namespace qm::test
