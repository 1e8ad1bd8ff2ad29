/*
 * Walks the beat and, once the timer has run out, casts a level ray right and then left. A
 * sighting halts her, plays the attack and starts DoPetrify, while foundHero and isActive hold
 * Update off until the delayed ResetArrow clears them. Deaths by collision, trigger, Burn or Kill
 * all pass through Die, which returns at once if she is already dead.
 */
#include "game/actors/Medusa.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "game/fx/SoundManager.h"

namespace quill {
QM_TYPE_DERIVED(Medusa, Hunter)
QM_COLLISION_HOOKS(Medusa)

namespace {
const char* const Idle = "map22/lv3_idle";
const char* const Walk = "map22/lv3_walk";
const char* const Attack = "map22/lv3_attack";
constexpr float KnockImpulse = 2;
}  // namespace

std::vector<std::string> Medusa::AnimationNames() const {
  return {Idle, Walk, Attack, "die_Fire", "die_poisongas", "frezzen"};
}

void Medusa::Start() {
  Hunter::Start();
  SetAnim(Idle, true);
}

void Medusa::Update() {
  if (isDead || !isActive || foundHero || !rb) return;
  // Points are reached by full distance, and a hop of 0 means she never jumps when stuck.
  Patrol({true, Walk, Idle, 0});
  if (CountsDown(timer)) return;
  timer = 0;
  if (!Gaze(1)) Gaze(-1);
}

bool Medusa::Gaze(int k) {
  // Sine 1 and cosine 0 make the direction (±1, 0), exactly horizontal.
  qm::RaycastHit2D hit = Ray(k, 1, 0);
  if (!hit || !HasTag(hit.gameObject, {"Hero", "Princess", "Spider", "Goblin"})) return false;
  Character* victim = hit.gameObject->GetComponentInParent<Character>();
  foundHero = true;
  // At 1 s this comes after the stone at 0.38 s, so one gaze lands before the next can begin.
  Invoke(&Hunter::ResetArrow, GazeEvery);
  heroTransform = hit.gameObject;
  if (rb) rb->SetVelocity({0, 0});
  FaceRight(hit.gameObject->transform->position().x > BodyPosition().x);
  SetAnim(Attack, false);
  QueueAnim(Idle, true);
  drawSword = true;
  isActive = false;
  if (victim) StartCoroutine(DoPetrify(victim));
  return true;
}

qm::Routine Medusa::DoPetrify(qm::ObjectRef<Character> victim) {
  co_await qm::WaitForSeconds(GazeLands);
  // The victim may be gone by the end of the wait, so it is checked again here.
  if (!victim) co_return;
  victim->dieTimer = 0;
  victim->Die("hoada");
}

void Medusa::OnCollisionEnter2D(const qm::Collision2D& collision) {
  if (isDead) return;
  Contact c = Read(collision);
  if (!c.other) return;
  const std::string& tag = c.other->tag;
  if (tag == "Chest" || tag == "BombChest" || tag == "Rock" || tag == "Weight" || tag == "Sword") {
    // Touching one of these is not enough to kill her; HitFromAbove must accept the contact too.
    if (HitFromAbove(c, KnockImpulse, 0)) {
      PlaySFX(SFX::bodydropchest, 0.5f);
      Die("die_Fire");
    }
  } else if (tag == "Saw") {
    PlaySFX(SFX::bodydropchest, 0.8f);
    Die("die_Fire");
  } else if (tag == "ToxicCloud") {
    Die("die_poisongas");
  } else if (tag == "FrostCloud") {
    PlaySFX(SFX::ice, 1);
    Die("frezzen");
  } else if (IsMagma(c.other)) {
    Die("die_Fire");
    PlaySFX(SFX::smoke, 0.3f);
    SetFire();
    ShowEffect(0, BodyPosition());
  } else if (tag == "Ground") {
    CheckGround(&collision);
  }
}

void Medusa::OnTriggerEnter2D(qm::Collider2D* other) {
  if (isDead || !other || !other->gameObject->CompareTag("Saw")) return;
  PlaySFX(SFX::bodydropchest, 0.8f);
  Die("die_Fire");
}

void Medusa::Kill(qm::Vec3) { Die("die_Fire"); }

void Medusa::Burn() {
  PlaySFX(SFX::smoke, 0.3f);
  ShowEffect(0, BodyPosition());
  SetFire();
  Die("die_Fire");
}

void Medusa::Die(const std::string& animName) {
  if (isDead) return;
  CheckLevel();
  ShowEffect(11, BodyPosition());
  PlayRandom(goblinDieSFXs, 1);
  SetDrawOrder(DeadDrawOrder);
  DeathCommon(10);
  SetAnim(animName, false);
  // A frozen body stays for 3 s, and one that died any other way for 1 s.
  Invoke(&Character::Disappear, animName == "frezzen" ? 3.0f : 1.0f);
}

}  // namespace quill
