/*
 * Fills the area centred on this object with a grid of small round bodies at the start, then on
 * each late update passes the positions of the active ones to the surface that draws them.
 */
#include "app/sandbox/DropFeeder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"

namespace qm {

QM_FIELDS(DropFeeder, surface, count, dropRadius, area, material)

void DropFeeder::Start() {
  // Spaced a little wider than a drop so none start overlapping; rows stack upwards once the
  // area is full.
  float spacing = dropRadius * 2.3f;
  // At least one column, since the grid below divides by it. A radius of 0.1 and a width of 1 give
  // spacing 0.23 and 4 columns, so drop 5 lands in column 1 of row 1.
  int columns = std::max(1, static_cast<int>(area.x / spacing));
  Vec2 origin = Vec2(transform->position()) - area * 0.5f;
  for (int i = 0; i < count; ++i) {
    GameObject* drop = GameObject::Create("Drop", gameObject);
    drop->tag = "Metaball_liquid";
    drop->layer = gameObject->layer;
    // Two neighbours can close in by 0.2 radii at most, leaving 2.1 between centres, still more
    // than the 2 at which they touch.
    float jitter = dropRadius * 0.1f;
    Vec2 p = origin + Vec2((static_cast<float>(i % columns) + 0.5f) * spacing + Random::Range(-jitter, jitter),
                           (static_cast<float>(i / columns) + 0.5f) * spacing);
    drop->transform->SetPosition(Vec3(p));
    auto* body = drop->AddComponent<Rigidbody2D>();
    body->mass = 0.05f;
    body->freezeRotation = true;
    auto* circle = drop->AddComponent<CircleCollider2D>();
    circle->radius = dropRadius;
    circle->sharedMaterial = material;
    drops.emplace_back(drop);
  }
}

void DropFeeder::LateUpdate() {
  positions.clear();
  for (auto& d : drops)
    if (GameObject* g = d.get(); g && g->activeInHierarchy()) positions.push_back(Vec2(g->transform->position()));
  if (MetaballRenderer* s = surface.get()) s->SetDrops(positions, dropRadius);
}

}  // namespace qm
