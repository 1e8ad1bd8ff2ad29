/*
 * Drives a spider that patrols and sweeps its sight rays until one meets a living hero, princess
 * or plant, then runs at it. Sight hands the target over through foundHero and heroTransform,
 * which send Update into Chase; a chase ends in Bite, in giving up, or with the target lost. Bite
 * clears isActive, which stops Update at its first check. Contacts, saw triggers, Kill and Burn
 * lead to Die.
 */
#include "game/actors/Spider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "game/actors/Hero.h"
#include "game/fx/SoundManager.h"

namespace quill {
QM_FIELDS_DERIVED(Spider, Hunter, instantKill)
QM_COLLISION_HOOKS(Spider)

namespace {
constexpr float BiteReachY = 0.3f, BiteReach = 0.5f;
constexpr float GiveUpX = 0.2f, GiveUpY = 1;
constexpr float SlashDelay = 0.5f;
constexpr float KnockImpulse = 4;
constexpr int DrawOrderDead = -5;
}  // namespace

std::vector<std::string> Spider::AnimationNames() const {
  return {"idle", "run", "thoimien", "attack", "die", "frezzen", "hoada"};
}

void Spider::Start() {
  Hunter::Start();
  SetAnim("idle", true);
}

void Spider::Update() {
  if (isDead || !isActive || !rb) return;
  if (foundHero) {
    Chase();
    return;
  }
  // Patrol comes before the timer check, so the spider keeps to its beat on frames when it does
  // not look.
  Patrol({true, "run", "idle", 0});
  if (CountsDown(timer)) return;
  timer = 0;
  float s = std::sin(angle), c = std::cos(angle);
  AdvanceSweep();
  if (!Sight(1, s, c)) Sight(-1, s, c);
}

void Spider::Chase() {
  if (!heroTransform) {
    foundHero = false;
    return;
  }
  qm::Vec2 body = rb->position();
  qm::Vec2 target = qm::Vec2(heroTransform->transform->position());
  vel.x = body.x > target.x ? -1.0f : 1.0f;
  FaceRight(vel.x > 0);
  rb->SetVelocity({vel.x, rb->velocity().y});
  // If the plant dies while the spider is running to it, the target is dropped, and patrol and
  // sweep resume on the next update.
  if (isHipnotized && (!plant || plant->isDead)) {
    isHipnotized = false;
    plant = nullptr;
    foundHero = false;
    heroTransform = nullptr;
    SetAnim("idle", true);
    return;
  }
  float dy = std::abs(body.y - target.y);
  // A target 0.4 aside and 0.1 higher is about 0.41 away and gets bitten; one straight above at
  // 0.4 is near enough but fails the height test.
  if (dy < BiteReachY && qm::Vec2::Distance(body, target) < BiteReach && !drawSword) {
    Bite(heroTransform->GetComponentInParent<Character>());
  } else if (dy > GiveUpY && !drawSword && std::abs(body.x - target.x) < GiveUpX) {
    SetAnim("idle", true);
    Halt();
    heroTransform = nullptr;
    foundHero = false;
    isActive = true;
  }
}

void Spider::Bite(Character* victim) {
  Halt();
  drawSword = true;
  isActive = false;
  // A plant is not bitten: the spider stands spellbound beside it.
  if (!victim || heroTransform->CompareTag("Plant")) return;
  SetAnim("attack", false);
  QueueAnim("idle", true);
  auto* hero = dynamic_cast<Hero*>(victim);
  // A hero is told which character attacks; any other victim gets only the spider's position,
  // which is what the princess turns towards.
  if (hero)
    hero->Kill(static_cast<Character*>(this));
  else
    victim->Kill(BodyPosition());
  PlayClipLater(goblinSlashSFX, 1, SlashDelay);
  if (!hero || !hero->isCarryingSword) PlayClipLater(goblinSlashSFX, 1, SlashDelay);
}

bool Spider::Sight(int k, float s, float c) {
  qm::RaycastHit2D hit = Ray(k, s, c);
  if (!hit || !HasTag(hit.gameObject, {"Hero", "Princess", "Plant"}) || !LivingCharacterOf(hit.gameObject)) return false;
  qm::GameObject* go = hit.gameObject;
  foundHero = true;
  heroTransform = go;
  // Used here for the facing alone; Chase sets vel.x to a full 1 or -1 on the next update.
  vel.x = (qm::Vec2(go->transform->position()) - qm::Vec2(BodyPosition())).Normalized().x;
  FaceRight(vel.x > 0);
  if (go->CompareTag("Plant")) {
    isHipnotized = true;
    plant = go->GetComponentInParent<Character>();
    SetAnim("thoimien", true);
  } else {
    SetAnim("run", true);
  }
  return true;
}

void Spider::OnCollisionEnter2D(const qm::Collision2D& collision) {
  if (isDead) return;
  Contact c = Read(collision);
  if (!c.other) return;
  const std::string& tag = c.other->tag;
  if (tag == "Chest" || tag == "BombChest" || tag == "Rock" || tag == "Weight" || tag == "Sword") {
    if (HitFromAbove(c, KnockImpulse, 0)) {
      PlaySFX(SFX::bodydropchest, 0.8f);
      Die("die");
    }
  } else if (tag == "Saw") {
    PlaySFX(SFX::bodydropchest, 0.8f);
    Die("die");
  } else if (tag == "FrostCloud") {
    PlaySFX(SFX::ice, 1);
    Die("frezzen");
  } else if (IsMagma(c.other)) {
    PlaySFX(SFX::smoke, 0.3f);
    ShowEffect(0, BodyPosition());
    SetFire();
    Die("die");
  }
}

void Spider::OnTriggerEnter2D(qm::Collider2D* other) {
  if (isDead || !other || !other->gameObject->CompareTag("Saw")) return;
  PlaySFX(SFX::bodydropchest, 0.8f);
  Die("die");
}

void Spider::Kill(qm::Vec3 pos) {
  if (isDead) return;
  FaceRight(pos.x > BodyPosition().x);
  // The flag is spent by the one Kill that uses it. Otherwise death waits dieTimer, and Die
  // ignores the late call if the spider has died meanwhile.
  if (instantKill) {
    instantKill = false;
    Die("die");
    return;
  }
  Invoke(&Spider::Die2, dieTimer);
}

void Spider::Burn() {
  PlaySFX(SFX::smoke, 0.3f);
  ShowEffect(0, BodyPosition());
  SetFire();
  Die("die");
}

void Spider::Die(const std::string& animName) {
  if (isDead) return;
  CheckLevel();
  ShowEffect(11, BodyPosition());
  PlayRandom(goblinDieSFXs, 1);
  SetDrawOrder(DrawOrderDead);
  DeathCommon(10);
  SetAnim(animName, false);
  // A frozen body stays for 3 seconds, any other for 1.
  Invoke(&Character::Disappear, animName == "frezzen" ? 3.0f : 1.0f);
}

}  // namespace quill
