#pragma once
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Assets.h"
#include "engine/physics/Bounds2D.h"
#include "engine/physics/PhysicsMaterial2D.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace qm {

class PhysicsWorld;
class Rigidbody2D;

// Base of the collider shapes. A collider belongs to the nearest Rigidbody2D on its object or
// a parent, or else to a static body of its own at its transform. Shapes follow the
// transform's lossy scale (negative scale mirrors) and are rebuilt when it changes. The
// authored fields may be written at any time; changes reach Box2D before the next step.
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  // Authored.
  Vec2 offset{};
  bool isTrigger = false;
  AssetRef<PhysicsMaterial2D> sharedMaterial;  // none: default friction, no bounce

  Rigidbody2D* attachedRigidbody() const { return rigidbody; }
  // World box around the current shapes; empty at the transform when there are none.
  Bounds2D bounds() const;
  bool OverlapPoint(Vec2 worldPoint) const;
  const std::vector<b2Fixture*>& fixtures() const { return fixtureList; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Adds the shapes through AddShape; `toBody` maps the collider's local space into the
  // space of the body it is attached to (scale, mirroring, child placement).
  virtual void BuildShapes(const Affine2D& toBody) = 0;
  // True when the subclass's own authored shape differs from the last build.
  virtual bool ShapeChanged() const = 0;
  virtual void RememberShape() = 0;
  void AddShape(const b2Shape& shape);
  // A convex polygon through AddShape, unless too small for Box2D; `radius` 0 keeps the
  // default skin.
  void AddPolygon(const std::vector<Vec2>& corners, float radius);
  // The largest stretch of a mapping, for radii.
  static float ScaleOf(const Affine2D& m);

 private:
  friend class ContactEvents;
  friend class PhysicsWorld;
  friend class Rigidbody2D;

  Rigidbody2D* ResolveBody() const;
  b2Body* TargetBody() const;
  Affine2D ComputeToBody() const;
  void Rebuild();
  void DestroyFixtures();
  void DestroyOwnBody();
  void Detach();
  void SetRigidbody(Rigidbody2D* rb);
  void SyncBeforeStep();
  void ApplyFilterAndSurface();
  PhysicsMaterial2D Material() const;

  PhysicsWorld* world = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  b2Body* ownBody = nullptr;  // the static body of a collider without a Rigidbody2D
  std::vector<b2Fixture*> fixtureList;
  bool isBuilt = false;
  bool isNew = false;  // built since the last step
  int worldSlot = -1;
  // What the fixtures were last built or set with.
  Affine2D appliedToBody{};
  Vec2 appliedOffset{};
  bool appliedTrigger = false;
  PhysicsMaterial2D appliedMaterial{};
  std::string appliedMaterialPath;  // a material asset is read when the path changes
  int appliedLayer = 0;
  // Own static body pose last exchanged with the transform.
  Vec3 syncedPosition{};
  float syncedRotation = 0;
  // Bookkeeping of the contact layer.
  int pendingEventRefs = 0;
  // Who could hear this collider's contacts: the types of the components on its object and
  // on its body's object, as last seen (checked at most once a step), whether any of them is
  // not a physics component, and which stays they handle (CollisionHooks bits).
  std::vector<const std::type_info*> hearingTypes;
  const GameObject* hearingBody = nullptr;
  int64_t hearingStep = -1;
  bool isHeard = false;
  uint8_t heardStays = 0;
  int ignoredPairCount = 0;
};

}  // namespace qm
