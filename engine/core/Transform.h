#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qm {

// Position (z is depth), rotation in degrees about z, and scale (negative x mirrors), local to
// the parent. World values follow the parents: positions through the full matrices, rotation
// as the sum of rotations, scale as the product of scales.
class Transform final : public Component {
 public:
  Vec3 localPosition{};
  float localRotation = 0;
  Vec3 localScale{1, 1, 1};

  Vec3 position() const;
  void SetPosition(Vec3 world);
  float rotation() const;
  void SetRotation(float worldDegrees);
  Vec3 lossyScale() const;

  Vec2 up() const;
  Vec2 right() const;

  Affine2D LocalMatrix() const { return Affine2D::TRS(localPosition, localRotation, localScale); }
  Affine2D LocalToWorldMatrix() const;
  Affine2D WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
  Vec3 TransformPoint(Vec3 local) const { return LocalToWorldMatrix().Apply(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocalMatrix().Apply(world); }
  Vec2 TransformDirection(Vec2 local) const;
  Vec2 InverseTransformDirection(Vec2 world) const;
  void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(float degrees) { localRotation += degrees; }

  Transform* parent() const;
  // Moves this object under `newParent` (null: to the scene root), keeping its world pose
  // when `keepWorld` is set, else keeping its local values.
  void SetParent(Transform* newParent, bool keepWorld = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  // A descendant by a "Child/Grandchild" path of names, or null.
  Transform* Find(const std::string& path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const Transform* ancestor) const;
};

}  // namespace qm
