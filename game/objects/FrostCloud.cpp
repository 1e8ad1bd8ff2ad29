/*
 * Fills a cloud with pooled grains, each linked back to it, so that one grain's touch can melt
 * them all.
 */
#include "game/objects/FrostCloud.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "game/objects/CloudPuff.h"
#include "game/objects/FrostParticle.h"

namespace quill {
QM_FIELDS(FrostCloud, amount, gravity)

void FrostCloud::Gen() {
  particles.clear();
  for (int i = 0; i < amount; ++i) {
    qm::GameObject* grain = PuffGrain(Kind, transform->position(), gravity);
    auto* p = grain ? grain->GetComponent<FrostParticle>() : nullptr;
    // The pool may run short, so the cloud can hold fewer grains than `amount`.
    if (!p) continue;
    p->frostCloud = this;
    particles.emplace_back(p);
  }
}

void FrostCloud::DeactiveAll() {
  // Inactive grains have already gone back and are passed over.
  for (auto& p : particles)
    if (p && p->gameObject->activeInHierarchy()) p->Hide();
}

}  // namespace quill
