#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"

namespace qm {

// A posed instance of a skeleton: bone transforms, each slot's shown attachment and colour,
// the skin, and the order slots are drawn in.
class Skeleton {
 public:
  struct Bone {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    Affine2D world;  // skeleton space
  };
  struct Slot {
    std::string attachment;
    Color color;
  };

  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& Data() const { return *data; }
  std::vector<Bone> bones;
  std::vector<Slot> slots;
  std::vector<int> drawOrder;  // slot indices, back to front

  // False (and the skin unchanged) when the skeleton has no skin of that name.
  bool SetSkin(const std::string& name);
  const std::string& SkinName() const { return skinName; }
  void SetToSetupPose();
  void UpdateWorldTransform();
  // The slot's shown attachment in the current skin, falling back to the default skin.
  const AttachmentData* GetAttachment(int slot) const;

 private:
  std::shared_ptr<const SkeletonData> data;
  std::string skinName;
};

}  // namespace qm
