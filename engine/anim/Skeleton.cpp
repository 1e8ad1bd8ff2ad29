/*
 * Keeps the changing pose of one skeleton apart from its shared, read-only data. Bones and slots
 * match the data's lists index by index, which the other methods rely on. A bone's local values
 * reach its `world` matrix only when UpdateWorldTransform runs.
 */
#include "engine/anim/Skeleton.h"

namespace qm {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> d) : data(std::move(d)) {
  bones.resize(data->bones.size());
  slots.resize(data->slots.size());
  // Starts in the data's slot order. SetToSetupPose does not restore this list.
  for (size_t i = 0; i < slots.size(); ++i) drawOrder.push_back(static_cast<int>(i));
  SetToSetupPose();
  UpdateWorldTransform();
}

bool Skeleton::SetSkin(const std::string& name) {
  if (!data->FindSkin(name)) return false;
  skinName = name;
  return true;
}

void Skeleton::SetToSetupPose() {
  for (size_t i = 0; i < bones.size(); ++i) {
    const BoneData& b = data->bones[i];
    bones[i].x = b.x;
    bones[i].y = b.y;
    bones[i].rotation = b.rotation;
    bones[i].scaleX = b.scaleX;
    bones[i].scaleY = b.scaleY;
  }
  for (size_t i = 0; i < slots.size(); ++i) {
    slots[i].attachment = data->slots[i].attachment;
    slots[i].color = data->slots[i].color;
  }
}

void Skeleton::UpdateWorldTransform() {
  // Parents come before children in the data, so one pass suffices.
  for (size_t i = 0; i < bones.size(); ++i) {
    Bone& b = bones[i];
    Affine2D local = Affine2D::TRS({b.x, b.y, 0}, b.rotation, {b.scaleX, b.scaleY, 1});
    int p = data->bones[i].parent;
    b.world = p >= 0 ? bones[static_cast<size_t>(p)].world * local : local;
  }
}

// Null when nothing is shown or neither skin has the attachment. The result points into the shared
// data, and `slot` must be a valid index.
const AttachmentData* Skeleton::GetAttachment(int slot) const {
  const std::string& name = slots[static_cast<size_t>(slot)].attachment;
  if (name.empty()) return nullptr;
  auto lookup = [&](const SkinData* skin) -> const AttachmentData* {
    if (!skin) return nullptr;
    auto s = skin->attachments.find(slot);
    if (s == skin->attachments.end()) return nullptr;
    auto a = s->second.find(name);
    return a == s->second.end() ? nullptr : &a->second;
  };
  // A skin need only list what differs from the default one.
  if (!skinName.empty())
    if (const AttachmentData* a = lookup(data->FindSkin(skinName))) return a;
  return lookup(data->FindSkin("default"));
}

}  // namespace qm
