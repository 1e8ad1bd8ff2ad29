/*
 * Runs a gold nugget from its random sprite to its removal by a saw or a coin's touch, with
 * landing sounds in between. Both removals switch the object off, which brings OnDisable into
 * play: it reports a loss to the round's chest unless `isCoin` is already set. OnEnable clears the
 * flags, so the same object can be used again.
 */
#include "game/modes/RawGold.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fx/EffectAbstract.h"
#include "game/fx/EffectManager.h"
#include "game/fx/SoundManager.h"
#include "game/modes/GoldMap.h"
#include "game/modes/GoldSpawner.h"
#include "game/modes/WeightChest.h"

namespace quill {
QM_FIELDS(RawGold, rockSFXS, change, sprite, dingSFX)
QM_COLLISION_HOOKS(RawGold)

namespace {
void Effect(int kind, qm::Vec3 at) {
  if (EffectManager* fx = EffectManager::Instance)
    if (EffectAbstract* effect = fx->Get(kind)) effect->Active(at);
}
}  // namespace

void RawGold::Awake() {
  if (!sprite.empty())
    if (auto* sr = GetComponent<qm::SpriteRenderer>())
      sr->sprite = sprite[static_cast<size_t>(qm::Random::Range(0, static_cast<int>(sprite.size())))];
}

void RawGold::OnEnable() {
  isCollected = false;
  isCoin = false;
}

// A nugget that goes without becoming a coin (cut, blown away) is one the chest stops
// waiting for.
void RawGold::OnDisable() {
  // A finished round is not told, so clearing the pieces away afterwards does not count as losses.
  if (isCoin) return;
  if (GoldMap* round = GoldMap::Current(); round && !round->isFinished)
    if (WeightChest* chest = round->chest.get()) chest->Lost();
}

void RawGold::OnTriggerEnter2D(qm::Collider2D* other) {
  if (isCollected || !other->gameObject->CompareTag("Saw")) return;
  // Set before the switch-off so a second saw trigger does nothing; `isCoin` stays false, so the
  // chest hears of the loss.
  isCollected = true;
  const qm::Vec3 at = transform->position();
  gameObject->SetActive(false);
  if (qm::Random::value() < 0.3f) Effect(0, at);
}

void RawGold::OnCollisionEnter2D(const qm::Collision2D& collision) {
  // Contacts that arrive after the nugget has turned or been switched off must not make a second
  // coin.
  if (isCoin || !gameObject->activeSelf()) return;
  const qm::GameObject* other = collision.gameObject;
  if (other->CompareTag("Coin")) {
    TurnIntoCoin();
    return;
  }
  if (other->CompareTag("Ground") || other->CompareTag("Rock") || other->CompareTag("Goblin") ||
      other->CompareTag("Hero") || other->CompareTag("Princess"))
    PlayLanding(collision);
}

void RawGold::TurnIntoCoin() {
  // Must be set before SetActive(false), or OnDisable would report this nugget to the chest as
  // lost.
  isCoin = true;
  const qm::Vec3 at = transform->position();
  gameObject->SetActive(false);
  if (GoldSpawner* pool = GoldSpawner::Instance)
    if (qm::GameObject* coin = pool->Get(qm::Random::Range(2, 4))) {
      coin->transform->SetPosition(at);
      coin->SetActive(true);
    }
  Effect(1, at);
  if (qm::Random::value() < 0.24f)
    if (SoundManager* sound = SoundManager::Instance) sound->PlaySFX(dingSFX, 0.3f);
}

void RawGold::PlayLanding(const qm::Collision2D& collision) {
  // Needs a vertical speed above 0.5: a hit at 0.8 can sound, one at exactly 0.5 stays silent.
  if (!canPlaySFX || std::fabs(collision.relativeVelocity.y) <= LandingSpeed) return;
  // A `change` of 0.3 lets about three landings in ten through. A failed draw returns before the
  // gap starts, so the next landing may try at once.
  if (change != 1 && qm::Random::value() >= change) return;
  canPlaySFX = false;
  if (SoundManager* sound = SoundManager::Instance; sound && !rockSFXS.empty())
    sound->PlaySFX(rockSFXS[static_cast<size_t>(qm::Random::Range(0, static_cast<int>(rockSFXS.size())))], 1);
  Invoke(&RawGold::ResetSFX, LandingGap);
}

}  // namespace quill
