/*
 * Lays a bone's world transform over the position, turn and scale the element had when it awoke.
 * The bone is found by name on the first LateUpdate that has a skeleton, and its index is kept
 * from then on.
 */
#include "game/ui/UIBoneFollower.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace quill {
QM_FIELDS(UIBoneFollower, skeleton, boneName)

void UIBoneFollower::Awake() {
  if (auto* rt = gameObject->GetComponent<qm::RectTransform>()) restPosition = rt->anchoredPosition;
  restScale = transform->localScale;
  restRotation = transform->localRotation;
}

void UIBoneFollower::LateUpdate() {
  qm::Skeleton* skel = skeleton ? skeleton->skeleton() : nullptr;
  if (!skel) return;
  if (bone < 0) {
    const auto& bones = skel->Data().bones;
    for (size_t i = 0; i < bones.size(); ++i)
      if (bones[i].name == boneName) bone = static_cast<int>(i);
    if (bone < 0) {
      qm::Log::Warn("'" + gameObject->name + "': no bone '" + boneName + "' to follow");
      // Disabled so the warning comes once and not every frame.
      SetEnabled(false);
      return;
    }
  }
  const qm::Affine2D& m = skel->bones[static_cast<size_t>(bone)].world;
  const float sx = std::sqrt(m.a * m.a + m.b * m.b);
  // Dividing the determinant by the x scale keeps the sign, so a mirrored bone flips the element:
  // -6 with sx 2 gives -3. A zero sx divides by 1 instead.
  const float sy = m.Determinant() / (sx > 0 ? sx : 1);
  if (auto* rt = gameObject->GetComponent<qm::RectTransform>())
    rt->anchoredPosition = restPosition + qm::Vec2(m.tx, m.ty) * skeleton->unitSize;
  transform->localRotation = restRotation + std::atan2(m.b, m.a) * qm::Mathf::Rad2Deg;
  transform->localScale = {restScale.x * sx, restScale.y * sy, restScale.z};
}

}  // namespace quill
