/*
 * Plays a random rock sound when the object lands hard enough on something with a listed tag. Each
 * sound clears canPlaySFX and schedules ResetSFX, so a bouncing weight doesn't rattle.
 */
#include "game/objects/Weight.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "game/fx/SoundManager.h"

namespace quill {
QM_FIELDS(Weight, rockSFXS, change)
QM_COLLISION_HOOKS(Weight)

void Weight::Awake() { rb = GetComponent<qm::Rigidbody2D>(); }

void Weight::OnCollisionEnter2D(const qm::Collision2D& collision) {
  const qm::GameObject* other = collision.gameObject;
  if (!other) return;
  bool isLanding = false;
  for (const char* tag : {"Ground", "Rock", "Goblin", "Hero", "Princess"}) isLanding = isLanding || other->CompareTag(tag);
  // Only vertical speed counts: a sideways scrape is silent.
  if (!isLanding || !canPlaySFX || std::abs(collision.relativeVelocity.y) <= LandingSpeed) return;
  // A change of 1 skips the draw; 0.25 lets a draw of 0.1 through but not 0.3. A failed draw
  // starts no pause.
  if (change != 1 && qm::Random::value() >= change) return;
  if (rockSFXS.empty() || !SoundManager::Instance) return;
  canPlaySFX = false;
  SoundManager::Instance->PlaySFX(rockSFXS[static_cast<size_t>(qm::Random::Range(0, static_cast<int>(rockSFXS.size())))], 1);
  Invoke(&Weight::ResetSFX, LandingPause);
}

}  // namespace quill
