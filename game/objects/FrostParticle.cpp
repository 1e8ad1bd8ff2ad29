/*
 * Runs one grain from its tinted start to its return to the pool. A touch on a character goes to
 * the cloud, which calls Hide on its active grains, this one included; Hide then starts the fade.
 */
#include "game/objects/FrostParticle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/objects/FrostCloud.h"

namespace quill {
QM_FIELDS(FrostParticle, sr, cc)
QM_COLLISION_HOOKS(FrostParticle)

namespace {
bool Freezes(const qm::GameObject* other) {
  for (const char* tag : {"Hero", "Goblin", "Niffle", "Princess", "Spider", "Medusa"})
    if (other->CompareTag(tag)) return true;
  return false;
}
}  // namespace

void FrostParticle::Start() {
  if (!sr) sr = GetComponent<qm::SpriteRenderer>();
  if (!cc) cc = GetComponent<qm::CircleCollider2D>();
  if (cc) cc->SetEnabled(true);
  if (sr) sr->color = Tint;
  startColor = Tint;
}

void FrostParticle::OnCollisionEnter2D(const qm::Collision2D& collision) {
  if (!collision.gameObject || !Freezes(collision.gameObject)) return;
  if (frostCloud) frostCloud->DeactiveAll();
}

void FrostParticle::Hide() {
  // The collider doubles as the fading mark: once it is off, further calls end here and only one
  // fade runs.
  if (!cc || !cc->enabled()) return;
  cc->SetEnabled(false);
  StartCoroutine(DoFade());
}

qm::Routine FrostParticle::DoFade() {
  while (sr && sr->color.a > 0) {
    // Clamped at zero to end the loop; with a fixed step of 0.02, the tint's alpha of about 0.22
    // takes 11 frames.
    sr->color.a = std::max(0.0f, sr->color.a - qm::Time::fixedDeltaTime);
    co_await qm::NextFrame();
  }
  // Back to the pool as it came out of it.
  if (sr) sr->color = startColor;
  // Hide needs an enabled collider, so it is restored before the grain is switched off for reuse.
  if (cc) cc->SetEnabled(true);
  gameObject->SetActive(false);
}

}  // namespace quill
