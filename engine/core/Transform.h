#pragma once
#include <cstdint>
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
  Affine2D LocalToWorldMatrix() const { return World().matrix; }
  Affine2D WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
  Vec3 TransformPoint(Vec3 local) const { return LocalToWorldMatrix().Apply(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocalMatrix().Apply(world); }
  Vec2 TransformDirection(Vec2 local) const;
  Vec2 InverseTransformDirection(Vec2 world) const;
  void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(float degrees) { localRotation += degrees; }

  Transform* parent() const {
    GameObject* p = gameObject->parent();
    return p ? p->transform : nullptr;
  }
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

 private:
  // World values as last worked out, with the local values and the parent's stamp they came
  // from. The local fields are written freely all over the game, so nothing can be told of a
  // change: a read compares instead, up the chain, and only what no longer matches is worked
  // out again. Each working-out takes a stamp no other transform ever had, so a child sees any
  // change above it (a parent moved, swapped or gone) as a new parent stamp.
  struct WorldCache {
    WorldCache() = default;
    WorldCache(const WorldCache&) {}  // a copy works out its own
    WorldCache& operator=(const WorldCache&) {
      stamp = 0;
      return *this;
    }
    Vec3 fromPosition{};
    float fromRotation = 0;
    Vec3 fromScale{};
    uint64_t fromParent = 0;
    uint64_t stamp = 0;  // 0: never worked out
    Affine2D matrix{};
    float rotation = 0;
    Vec3 scale{1, 1, 1};
  };
  const WorldCache& World() const;
  mutable WorldCache cache;
};

}  // namespace qm
