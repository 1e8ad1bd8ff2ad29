#include "game/modes/Gold.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelMap.h"
#include "game/fx/EffectAbstract.h"
#include "game/fx/EffectManager.h"
#include "game/fx/SoundManager.h"
#include "game/modes/GoldMap.h"
#include "game/modes/WeightChest.h"

namespace quill {
QM_FIELDS(Gold, sprites)
// Only enters reach it: no stay events for its contacts.
QM_COLLISION_HOOKS(Gold)

namespace {
// A random coin clip of the sound catalogue.
void PlayCoin(bool isDestroyed, float volume) {
  SoundManager* sound = SoundManager::Instance;
  SoundPrefab* clips = sound ? sound->soundPrefab.get() : nullptr;
  if (clips) sound->PlaySFX(isDestroyed ? clips->GetCoinDestroyClip() : clips->GetCoinClip(), volume);
}
}  // namespace

void Gold::Start() {
  if (!sprites.empty())
    if (auto* sr = GetComponent<qm::SpriteRenderer>())
      sr->sprite = sprites[static_cast<size_t>(qm::Random::Range(0, static_cast<int>(sprites.size())))];
  // Half the coins clink: a pile landing at once would otherwise be one long rattle.
  canPlaySound = qm::Random::value() < 0.5f;
}

void Gold::OnEnable() {
  if (auto* body = GetComponent<qm::Rigidbody2D>()) body->bodyType = qm::RigidbodyType2D::Dynamic;
  isCollected = false;
  isFull = false;
}

// A coin that goes without reaching the chest (cut, burnt, blown away) is one the chest of a
// gold round stops waiting for.
void Gold::OnDisable() {
  if (isCollected) return;
  if (GoldMap* round = GoldMap::Current(); round && !round->isFinished)
    if (WeightChest* chest = round->chest.get()) chest->Lost();
}

void Gold::OnTriggerEnter2D(qm::Collider2D* other) {
  if (isCollected || !other->gameObject->CompareTag("ChestCheckPoint")) return;
  GoldMap* round = GoldMap::Current();
  WeightChest* chest = round ? round->chest.get() : nullptr;
  if (!chest) return;
  isCollected = true;
  chest->Collect();
  if (chest->count > PileLimit) isFull = true;
}

void Gold::OnCollisionEnter2D(const qm::Collision2D& collision) {
  if (isFull && collision.gameObject->CompareTag("Coin")) {
    gameObject->SetActive(false);
    return;
  }
  if (!canPlaySound || collision.relativeVelocity.Magnitude() <= 3) return;
  const qm::GameObject* other = collision.gameObject;
  if (other->CompareTag("Ground") || other->CompareTag("Rock") || other->CompareTag("Hero")) PlayCoin(false, 0.5f);
}

void Gold::Destroy() {
  // Two drops touching the coin in one step, or the hero taking it as lava reaches it, must
  // not count one coin twice.
  if (!gameObject->activeSelf()) return;
  gameObject->SetActive(false);
  if (GameController* gc = GameController::Instance)
    if (LevelManager* lm = gc->levelManager.get())
      if (LevelMap* map = lm->selectedLevelMap.get()) map->DestroyCoin();
  PlayCoin(true, 0.1f);
  if (qm::Random::value() < 0.1f)
    if (EffectManager* fx = EffectManager::Instance)
      if (EffectAbstract* effect = fx->Get(1)) effect->Active(transform->position());
}

}  // namespace quill
