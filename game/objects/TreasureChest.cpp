#include "game/objects/TreasureChest.h"

#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/Hero.h"
#include "game/actors/LevelContext.h"
#include "game/flow/LevelMap.h"
#include "game/fx/SoundManager.h"
#include "game/modes/LiquidDrop.h"

namespace quill {
QM_FIELDS_DERIVED(TreasureChest, Princess, idle, open, openLight, sr, isBomb)
// Only enters matter: a chest resting on the floor wants no stay events.
QM_COLLISION_HOOKS(TreasureChest)

namespace {
constexpr float UprightStep = 0.2f;  // of the remaining tilt, each frame
}  // namespace

void TreasureChest::Start() {
  rb = GetComponent<qm::Rigidbody2D>();
  if (anim && anim->state()) anim->state()->SetAnimation(0, idle, true);
}

void TreasureChest::OnCollisionEnter2D(const qm::Collision2D& collision) {
  if (isDead || !collision.gameObject) return;
  qm::GameObject* other = collision.gameObject;
  if (other->CompareTag(LiquidDrop::Tag)) {
    auto* drop = other->GetComponent<LiquidDrop>();
    if (drop && drop->isMagma) {
      Die("die(red)");
      PlaySFX(SFX::smoke, 0.5f);
      SetFire();
      ShowEffect(0, BodyPosition());
    }
  }
  if (other->CompareTag("Ground")) CheckGround(&collision);
}

void TreasureChest::OnTriggerEnter2D(qm::Collider2D* other) {
  if (isDead || !other || !other->gameObject->CompareTag("Magma")) return;
  for (int kind : {7, 10, 9}) ShowEffectOn(kind, sr.get());
  DestroyChest();
  // An opened chest has already won the round; the pool only takes the empty box.
  if (isOpened) return;
  if (LevelMap* map = LevelContext::SelectedMap()) map->Lose();
}

void TreasureChest::DestroyChest() {
  if (isDead) return;
  isDead = true;
  PlayClip(hurtSFX, 0.5f);
  gameObject->SetActive(false);
}

void TreasureChest::Kill(qm::Vec3) {
  if (isDead) return;
  Invoke(&TreasureChest::Die2, dieTimer);
}

void TreasureChest::Burn() {
  PlaySFX(SFX::smoke, 0.3f);
  ShowEffect(0, BodyPosition());
  SetFire();
  Die("die(red)");
}

void TreasureChest::Die(const std::string&) {
  if (isDead) return;
  isDead = true;
  // A trapped chest is no loss, and an opened one has already won the round: neither loses
  // the level, and the hero has nothing to be sad about.
  if (!isBomb && !isOpened) LoseLevel();
  if (rb) rb->mass = 10;
  gameObject->layer = Hero::DeadLayer;
}

void TreasureChest::LoseLevel() const {
  LevelMap* map = LevelContext::SelectedMap();
  if (!map) return;
  map->Lose();
  if (auto* hero = dynamic_cast<Hero*>(map->hero.get())) hero->SadFace();
}

float TreasureChest::Tilt() const {
  float z = std::fmod(rb ? rb->rotation() : transform->localRotation, 360.0f);
  if (z > 180) z -= 360;
  if (z < -180) z += 360;
  return z;
}

void TreasureChest::SetTilt(float degrees) {
  if (!rb) {
    transform->localRotation = degrees;
    return;
  }
  rb->SetRotation(degrees);
  // A spin left over from its fall would tip it straight back.
  rb->SetAngularVelocity(0);
}

qm::Routine TreasureChest::DoRescue() {
  if (isOpened) co_return;
  isOpened = true;
  if (std::abs(Tilt()) > UprightFrom) StartCoroutine(DoUpright());
  co_await qm::WaitForSeconds(1);
  PlayClip(joySFX, 1);
  if (anim && anim->state()) {
    anim->state()->SetAnimation(0, open, false);
    anim->state()->AddAnimation(0, openLight, true, 0);
  }
}

qm::Routine TreasureChest::DoUpright() {
  for (float z = Tilt(); std::abs(z) > UprightTo; z = Tilt()) {
    SetTilt(z * (1 - UprightStep));
    co_await qm::NextFrame();
  }
}

}  // namespace quill
