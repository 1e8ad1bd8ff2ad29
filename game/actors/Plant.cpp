#include "game/actors/Plant.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "game/fx/SoundManager.h"

namespace quill {
QM_FIELDS_DERIVED(Plant, Creature, goblinDieSFXs, goblinSlashSFX)
QM_COLLISION_HOOKS(Plant)

namespace {
constexpr float KnockImpulse = 2;
}

std::vector<std::string> Plant::AnimationNames() const {
  return {"idle", "map21/lv3_attack", "eat_loop", "die", "die_poisongas", "die_cold"};
}

void Plant::Start() {
  rb = GetComponent<qm::Rigidbody2D>();
  SetAnim("idle", true);
}

void Plant::OnCollisionEnter2D(const qm::Collision2D& collision) {
  if (isDead) return;
  Contact c = Read(collision);
  if (!c.other) return;
  const std::string& tag = c.other->tag;
  if (tag == "Saw") {
    PlaySFX(SFX::bodydropchest, 0.8f);
    Die("die");
  } else if (tag == "ToxicCloud") {
    Die("die_poisongas");
  } else if (tag == "FrostCloud") {
    PlaySFX(SFX::ice, 1);
    Die("die_cold");
  }
  if (IsMagma(c.other)) {
    Burn();
  } else if ((tag == "Rock" || tag == "Weight" || tag == "Sword") && HitFromAbove(c, KnockImpulse, 0)) {
    PlaySFX(SFX::bodydropchest, 0.5f);
    Die("die");
  }
  if (tag == "Hero" || tag == "Princess" || tag == "Goblin" || tag == "Spider") Eat(c.other);
}

// Every creature that touches it is bitten, in the order the contacts come, even two in one
// step: the bite does not wait for the one before to end.
void Plant::Eat(qm::GameObject* victimObject) {
  // A body it has already eaten may touch it again as it falls; it is not bitten twice.
  Character* victim = LivingCharacterOf(victimObject);
  if (!victim) return;
  PlayClip(goblinSlashSFX, 1);
  SetAnim("map21/lv3_attack", false);
  QueueAnim("eat_loop", true);
  victim->dieTimer = 0;
  victim->Kill(BodyPosition());
  FaceRight(BodyPosition().x <= victimObject->transform->position().x);
}

void Plant::OnTriggerEnter2D(qm::Collider2D* other) {
  if (isDead || !other || !other->gameObject->CompareTag("Saw")) return;
  PlaySFX(SFX::bodydropchest, 0.8f);
  Die("die");
}

void Plant::Kill(qm::Vec3) { Die("die"); }

void Plant::Burn() {
  PlaySFX(SFX::smoke, 0.3f);
  ShowEffect(0, BodyPosition());
  SetFire();
  Die("die");
}

void Plant::Die(const std::string& animName) {
  if (isDead) return;
  PlayRandom(goblinDieSFXs, 1);
  DeathCommon(10);
  ShowEffect(11, BodyPosition());
  CheckLevel();
  PlayRandom(goblinDieSFXs, 1);
  SetDrawOrder(DeadDrawOrder);
  SetAnim(animName, false);
  Invoke(&Character::Disappear, 1);
}

}  // namespace quill
