/*
 * Places one reusable puff under a parent, on a sprite or at a point, switches its object on and
 * only then restarts its particles.
 */
#include "game/fx/SmokeEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "game/fx/SpriteShards.h"

namespace quill {

QM_FIELDS_DERIVED(SmokeEffect, EffectAbstract, ps, otherPS)

void SmokeEffect::Restart() {
  if (!ps) return;
  ps->Stop(true, true);
  ps->Play(true);
}

void SmokeEffect::Active(qm::Transform* parent) {
  if (!parent) return;
  transform->SetParent(parent, false);
  transform->localPosition = {0, 0, 0};
  gameObject->SetActive(true);
  Restart();
}

void SmokeEffect::Active(qm::SpriteRenderer* sr) {
  if (!sr) return;
  qm::WorldBounds b;
  // A sprite without bounds leaves the puff untouched, neither moved nor switched on.
  if (!sr->GetBounds(b)) return;
  const qm::Vec2 centre = (b.min + b.max) * 0.5f;
  // Only x and y follow the sprite; the puff keeps its own depth.
  transform->SetPosition({centre.x, centre.y, transform->position().z});
  gameObject->SetActive(true);
  // The puffs rise from all over the sprite rather than from one point.
  const qm::Vec2 size = b.max - b.min;
  // Fitting comes before Restart, so the new particles start in this sprite's box.
  auto fit = [&](qm::ParticleSystem* p) {
    if (!p) return;
    p->shape = qm::EmitShape::Box;
    p->shapeBoxSize = size;
  };
  fit(ps);
  for (auto& other : otherPS) fit(other);
  for (SpriteShards* shards : GetComponentsInChildren<SpriteShards>()) shards->Break(*sr);
  Restart();
}

void SmokeEffect::Active(qm::Vec3 pos) {
  transform->SetPosition(pos);
  gameObject->SetActive(true);
  Restart();
}

}  // namespace quill
