/*
 * Carries a block from waking to removal. Start launches a coroutine that looks up the sprite and,
 * in tower mode, the camera, then sets isActive; freezing, taps and burning wait for that flag.
 * Taps and lava both end in Destroy, which clears the flag and deactivates the object. Landing
 * sounds follow canPlaySFX instead.
 */
#include "game/objects/WoodBlock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/LevelContext.h"
#include "game/flow/LevelMap.h"
#include "game/fx/CameraShake.h"
#include "game/fx/EffectAbstract.h"
#include "game/fx/EffectManager.h"
#include "game/fx/SoundManager.h"
#include "game/modes/LiquidDrop.h"
#include "game/modes/TowerMode.h"
#include "game/ui/SettingPanel.h"

namespace quill {
QM_FIELDS(WoodBlock, popSFXs, clips, change)
// Contacts matter when they begin: a resting tower wants no stay events.
QM_COLLISION_HOOKS(WoodBlock)

namespace {
constexpr int TowerModeNumber = 2;
constexpr int BlockModeNumber = 3;

void PlayOne(const std::vector<WoodBlock::Clip>& set, float volume) {
  if (set.empty() || !SoundManager::Instance) return;
  SoundManager::Instance->PlaySFX(set[static_cast<size_t>(qm::Random::Range(0, static_cast<int>(set.size())))], volume);
}

void Effect(int kind, qm::SpriteRenderer* sr, qm::Vec3 at) {
  EffectManager* fx = EffectManager::Instance;
  EffectAbstract* e = fx ? fx->Get(kind) : nullptr;
  if (!e) return;
  if (sr)
    e->Active(sr);
  else
    e->Active(at);
}
}  // namespace

void WoodBlock::Awake() { rb = GetComponent<qm::Rigidbody2D>(); }

void WoodBlock::Start() { StartCoroutine(DoWake()); }

qm::Routine WoodBlock::DoWake() {
  if (transform->childCount() > 0) transform->GetChild(0)->localScale = {0.52f, 0.52f, 1};
  if (LevelContext::Mode() == TowerModeNumber) {
    // A tower block hangs still until it wakes; FixedUpdate then frees it if it is near enough to
    // the camera.
    if (rb) rb->bodyType = qm::RigidbodyType2D::Kinematic;
    if (CameraShake* shake = CameraShake::Instance) cam = shake->_transform.get();
    co_await qm::WaitForSeconds(0.01f);
  }
  // Looked up before isActive is set, because Destroy and Burn hand sr to their effects.
  sr = GetComponentInChildren<qm::SpriteRenderer>();
  co_await qm::WaitForSeconds(WakeTime);
  isActive = true;
}

void WoodBlock::FixedUpdate() {
  if (!isActive || !cam || !rb) return;
  // With the camera at 10 and the block at 6, below is 4 and the block freezes; with the camera at
  // 8 it is 2 and the block is freed. At exactly 3 neither branch runs and the body keeps its
  // type.
  const float below = cam->localPosition.y - rb->position().y;
  if (rb->bodyType == qm::RigidbodyType2D::Dynamic && below > FreezeBelow) {
    rb->bodyType = qm::RigidbodyType2D::Kinematic;
    // A kinematic body ignores forces but keeps its velocity, so without this a falling block
    // would drift on.
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
  } else if (rb->bodyType == qm::RigidbodyType2D::Kinematic && below < FreezeBelow) {
    rb->bodyType = qm::RigidbodyType2D::Dynamic;
  }
}

void WoodBlock::OnPointerDown(const qm::PointerEventData&) {
  if (SettingPanel::Instance && SettingPanel::Instance->IsShowing()) return;
  if (!isActive) return;
  const int mode = LevelContext::Mode();
  LevelMap* map = LevelContext::SelectedMap();
  const bool canTap = mode == BlockModeNumber ||
                      (mode == TowerModeNumber && dynamic_cast<TowerMode*>(map) && static_cast<TowerMode*>(map)->canDestroy);
  if (!canTap) return;
  Destroy();
  if (map) map->OnDrag(static_cast<qm::Component*>(nullptr));
}

void WoodBlock::Destroy() {
  if (!isActive) return;
  PlayOne(popSFXs, 1);
  // Cleared before the object goes inactive, so a further tap, Burn or Destroy returns at its own
  // guard.
  isActive = false;
  Effect(PopEffect, sr, transform->position());
  gameObject->SetActive(false);
}

void WoodBlock::Burn(qm::GameObject* other) {
  if (!isActive || !other) return;
  bool isLava = other->CompareTag("Magma");
  if (!isLava && other->CompareTag(LiquidDrop::Tag))
    if (const LiquidDrop* drop = other->GetComponent<LiquidDrop>()) isLava = drop->isMagma;
  if (!isLava) return;
  // Destroy adds PopEffect to these three, so a burnt block asks for four effects.
  for (int kind : {7, 10, 9}) Effect(kind, sr, transform->position());
  Destroy();
}

void WoodBlock::OnTriggerEnter2D(qm::Collider2D* other) {
  if (other) Burn(other->gameObject);
}

void WoodBlock::OnCollisionEnter2D(const qm::Collision2D& collision) {
  qm::GameObject* other = collision.gameObject;
  if (!other) return;
  Burn(other);
  // Burn may have just removed the block, and a removed block must not thud.
  if (!gameObject->activeSelf() || !(other->CompareTag("Ground") || other->CompareTag("Rock"))) return;
  if (!canPlaySFX || std::abs(collision.relativeVelocity.y) <= LandingSpeed) return;
  // With change at 0.25, a roll of 0.1 is heard and 0.4 is not. A lost roll leaves canPlaySFX set,
  // so the next landing rolls again.
  if (change != 1 && qm::Random::value() >= change) return;
  canPlaySFX = false;
  PlayOne(clips, 1);
  Invoke(&WoodBlock::ResetSFX, LandingPause);
}

}  // namespace quill
