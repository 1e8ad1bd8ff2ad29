/*
 * Walks a goblin along its beat until a horizontal ray meets a target, then stops it, turns it and
 * looses an arrow from a coroutine. foundHero and isActive are the shared gate: Sight closes both
 * and Update does nothing until they are put back, so one sighting gives one shot. Deaths by
 * collision, trigger, Kill or Burn all end in Die, which asks for the level check and schedules
 * the body's removal.
 */
#include "game/actors/GoblinArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "game/fx/SoundManager.h"
#include "game/modes/RockSpawner.h"
#include "game/objects/Arrow.h"

namespace quill {
QM_TYPE_DERIVED(GoblinArrow, Hunter)
QM_COLLISION_HOOKS(GoblinArrow)

namespace {
constexpr float KnockImpulse = 2;
}

std::vector<std::string> GoblinArrow::AnimationNames() const {
  return {"idle", "idle_run", "attack", "die", "die_poisongas", "frezzen", "hoada"};
}

void GoblinArrow::Start() {
  Hunter::Start();
  SetAnim("idle", true);
}

void GoblinArrow::Update() {
  if (isDead || !isActive || foundHero || !rb) return;
  Patrol({true, "idle_run", "idle", 0});
  if (CountsDown(timer)) return;
  timer = 0;
  // The second side is tried only when the first found nothing, so a frame never starts two shots.
  if (!Sight(1)) Sight(-1);
}

bool GoblinArrow::Sight(int k) {
  qm::RaycastHit2D hit = Ray(k, 1, 0);
  // Only the object the ray returned counts, so anything else it meets first hides a target behind
  // it.
  if (!hit || !HasTag(hit.gameObject, {"Hero", "Princess", "Spider"})) return false;
  foundHero = true;
  Invoke(&Hunter::ResetArrow, ReloadAfter);
  heroTransform = hit.gameObject;
  rb->SetVelocity({0, 0});
  FaceRight(hit.gameObject->transform->position().x > BodyPosition().x);
  SetAnim("attack", false);
  QueueAnim("idle", true);
  drawSword = true;
  isActive = false;
  StartCoroutine(DoShoot());
  return true;
}

qm::Routine GoblinArrow::DoShoot() {
  co_await qm::WaitForSeconds(ShotAfter);
  // The goblin may have died in the 0.38 seconds of drawing, and then no arrow leaves.
  if (isDead || !RockSpawner::Instance) co_return;
  qm::GameObject* piece = RockSpawner::Instance->Get(ArrowKind);
  Arrow* arrow = piece ? piece->GetComponent<Arrow>() : nullptr;
  if (!arrow) co_return;
  // Art faces left: a positive x scale shoots to the left.
  const float facing = transform->localScale.x;
  // With a scale of 1 the arrow starts 0.3 left of the body, gets an x scale of -1 and an impulse
  // of -10; with -1 all three signs turn round.
  qm::Vec3 at = BodyPosition() + qm::Vec3{facing > 0 ? -Nock.x : Nock.x, Nock.y, 0};
  arrow->Shoot(at, {-facing, 1, 1}, {facing < 0 ? ArrowImpulse : -ArrowImpulse, 0});
  PlayClip(goblinSlashSFX, 1);
}

void GoblinArrow::OnCollisionEnter2D(const qm::Collision2D& collision) {
  if (isDead) return;
  Contact c = Read(collision);
  if (!c.other) return;
  const std::string& tag = c.other->tag;
  if (tag == "Chest" || tag == "BombChest" || tag == "Rock" || tag == "Weight" || tag == "Sword") {
    // A contact that fails this test does no harm.
    if (HitFromAbove(c, KnockImpulse, 0)) {
      PlaySFX(SFX::bodydropchest, 0.5f);
      Die("die");
    }
  } else if (tag == "Saw") {
    PlaySFX(SFX::bodydropchest, 0.8f);
    Die("die");
  } else if (tag == "ToxicCloud") {
    Die("die_poisongas");
  } else if (tag == "FrostCloud") {
    PlaySFX(SFX::ice, 1);
    Die("frezzen");
  } else if (IsMagma(c.other)) {
    Burn();
  } else if (tag == "Ground") {
    CheckGround(&collision);
  }
}

void GoblinArrow::OnTriggerEnter2D(qm::Collider2D* other) {
  if (isDead || !other || !other->gameObject->CompareTag("Saw")) return;
  PlaySFX(SFX::bodydropchest, 0.8f);
  Die("die");
}

void GoblinArrow::Kill(qm::Vec3) { Die("die"); }

void GoblinArrow::Burn() {
  PlaySFX(SFX::smoke, 0.3f);
  ShowEffect(0, BodyPosition());
  SetFire();
  Die("die");
}

void GoblinArrow::Die(const std::string& animName) {
  if (isDead) return;
  DeathCommon(10);
  ShowEffect(11, BodyPosition());
  CheckLevel();
  PlayRandom(goblinDieSFXs, 1);
  SetDrawOrder(DeadDrawOrder);
  SetAnim(animName, false);
  // The deaths "frezzen" and "hoada" keep the body for three seconds, the others for one.
  Invoke(&Character::Disappear, animName == "frezzen" || animName == "hoada" ? 3.0f : 1.0f);
}

}  // namespace quill
