/*
 * Runs a thief that sweeps for chests and coins with a ray to each side, fixes a course to the
 * first one found and acts on what it touches. Update moves it, while React and the trigger
 * handler sort contacts into deaths, coins and chests. totalCoin is both the count of coins and
 * the sign of being finished: above EatenCoins, Update and the reactions after the saw and cloud
 * checks stop, and a real chest sets it to GoalCoins for that effect. Reaching a real chest or
 * eating the sixteenth coin can report the loss to the level map.
 */
#include "game/actors/GoldGoblin.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "game/actors/LevelContext.h"
#include "game/actors/Princess.h"
#include "game/actors/SightRays.h"
#include "game/flow/LevelMap.h"
#include "game/fx/SoundManager.h"

namespace quill {
QM_FIELDS_DERIVED(GoldGoblin, Creature, dieSFXs, poisonSFX, fakeChestSFX, winSFXs, mask, headPos, timer)
QM_COLLISION_HOOKS(GoldGoblin)

namespace {
constexpr float RunScale = 1.3f;
constexpr float StuckHop = 8;
constexpr float StuckDistance = 0.15f;
constexpr float ChestImpulse = 5, ChestAbove = 0.4f;
constexpr float RockImpulse = 4.5f;
constexpr float TrapDelay = 0.4f;
constexpr float WinSoundChance = 0.1f;  // a draw above this plays the gloat
}  // namespace

std::vector<std::string> GoldGoblin::AnimationNames() const {
  return {"idle", "run", "eat", "eat_loop", "open_chest", "win", "die", "gethit_poison", "die_cold", "hoada"};
}

void GoldGoblin::Start() {
  rb = GetComponent<qm::Rigidbody2D>();
  SetAnim("idle", true);
  const int mode = LevelContext::Mode();
  // In the other modes it neither looks for targets nor reacts to chests, but coins it touches
  // still count.
  canFoundGold = mode == 0 || mode == 3 || mode == 4;
}

bool GoldGoblin::IsStuck() const { return qm::Vec2::Distance(BodyPosition(), lastPos) < StuckDistance; }

void GoldGoblin::Update() {
  if (totalCoin > EatenCoins || isDead || LevelContext::IsLevelDone() || !isActive || !rb) return;
  if (foundGold) {
    // jumpTimer is set to 1 on each hop and counts down only in the other branch, so hops are at
    // least about a second apart.
    if (jumpTimer <= 0 && IsStuck()) {
      rb->AddForce({0, StuckHop}, qm::ForceMode2D::Impulse);
      jumpTimer = 1;
    } else {
      // The horizontal speed is set again each frame, since contacts and friction wear it down;
      // the vertical part stays with gravity.
      rb->SetVelocity({vel.x, rb->velocity().y});
      jumpTimer -= qm::Time::deltaTime;
    }
  } else if (canFoundGold) {
    LookAround();
  }
  if (posTimer > 0) {
    posTimer -= qm::Time::deltaTime;
  } else {
    // IsStuck compares against this sample, which is renewed about every 0.2 seconds.
    lastPos = BodyPosition();
    posTimer = 0.2f;
  }
}

void GoldGoblin::LookAround() {
  if (timer > 0) {
    timer -= qm::Time::deltaTime;
    return;
  }
  timer = 0;
  float s = std::sin(angle), c = std::cos(angle);
  SightRays::Advance(angle, deltaAngle);
  if (!Sight(1, s, c)) Sight(-1, s, c);
}

bool GoldGoblin::Sight(int side, float s, float c) {
  SightRays::Ray ray = SightRays::Cast(qm::Vec2(BodyPosition()) + headPos, side, s, c, mask);
  qm::GameObject* target = ray.hit ? ray.hit.gameObject : nullptr;
  if (!target || !(target->CompareTag("BombChest") || target->CompareTag("Chest") || target->CompareTag("Coin")))
    return false;
  foundGold = true;
  goldTransform = target;
  // Only the x part of the unit direction is kept, so a steep target gives a slower run: one 3
  // across and 4 up gives 1.3 * 0.6 = 0.78. It is worked out once, and Update then keeps to it.
  vel = {RunScale * (qm::Vec2(target->transform->position()) - ray.origin).Normalized().x, 0};
  jumpTimer = 1;
  FaceRight(vel.x > 0);
  SetAnim("run", true);
  return true;
}

void GoldGoblin::Stop(const std::string& animName, bool loop) {
  Halt();
  SetAnim(animName, loop);
}

void GoldGoblin::OpenChest() {
  jumpTimer = 1;
  SetAnim("open_chest", false);
  QueueAnim("win", true);
  Halt();
}

void GoldGoblin::OnCollisionEnter2D(const qm::Collision2D& collision) { React(Read(collision), &collision); }

bool GoldGoblin::CrushedByChest(const Contact& c) const {
  // With the body at height 1, a chest kills when it hits with an impulse of at least 5 and its
  // first contact is above 1.4; in mode 2 it never does.
  return c.maxImpulse >= ChestImpulse && LevelContext::Mode() != 2 && c.point0.y > BodyPosition().y + ChestAbove;
}

void GoldGoblin::FaceChest(qm::GameObject* chest) { FaceRight(BodyPosition().x <= chest->transform->position().x); }

void GoldGoblin::React(const Contact& c, const qm::Collision2D* collision) {
  if (isDead || !isActive || !c.other) return;
  const std::string& tag = c.other->tag;
  if (canFoundGold && (tag == "BombChest" || tag == "Chest")) {
    if (CrushedByChest(c)) {
      PlaySFX(SFX::bodydropchest, 0.5f);
      Die("die");
    } else if (!LevelContext::IsLevelDone()) {
      ReachChest(c, tag == "BombChest");
    }
    return;
  }
  if (tag == "Saw") Die("die");
  else if (tag == "ToxicCloud") Die("gethit_poison");
  else if (tag == "FrostCloud") {
    PlaySFX(SFX::ice, 1);
    Die("die_cold");
  }
  // The hazards above can also kill a thief that has eaten its sixteen coins; the reactions below
  // are for one still alive and short of them.
  if (totalCoin > EatenCoins || isDead) return;
  if (IsMagma(c.other)) {
    Burn();
  } else if (tag == "Coin") {
    EatCoin(c.other);
  } else if ((tag == "Rock" || tag == "Weight" || tag == "Sword") && HitFromAbove(c, RockImpulse, 0)) {
    PlaySFX(SFX::bodydropchest, 0.5f);
    Die("die");
  } else if (tag == "Ground" && collision) {
    CheckGround(collision);
  }
}

void GoldGoblin::ReachChest(const Contact& c, bool isBomb) {
  Princess* chest = c.other->GetComponentInParent<Princess>();
  FaceChest(c.other);
  isActive = false;
  if (isBomb) {
    jumpTimer = 1;
    Halt();
    SetAnim("open_chest", false);
  } else {
    totalCoin = GoalCoins;
  }
  if (chest && chest->isOpened) {
    Stop("idle", true);
    return;
  }
  if (isBomb) {
    StartCoroutine(DoTrappedChest(c.other));
    if (chest && !chest->isDead) chest->Rescue();
    return;
  }
  OpenChest();
  // A dead chest is still opened for show, but no loss is reported for it.
  if (chest && chest->isDead) return;
  if (chest) chest->Rescue();
  if (LevelMap* map = Map()) map->Lose();
}

qm::Routine GoldGoblin::DoTrappedChest(qm::ObjectRef<qm::GameObject> chest) {
  co_await qm::WaitForSeconds(TrapDelay);
  // The chest may have gone during the wait, and the blast then happens at the thief's own
  // position.
  qm::Vec3 at = chest ? chest->transform->position() : BodyPosition();
  if (chest) chest->SetActive(false);
  Die("die");
  ShowEffect(3, at);
  ShowEffect(4, at);
  PlayClip(fakeChestSFX, 0.7f);
}

void GoldGoblin::EatCoin(qm::GameObject* coin) {
  ++totalCoin;
  coin->SetActive(false);
  // The sixteenth coin gets past this line, unless the level is already decided; the coin itself
  // is gone either way.
  if (totalCoin <= EatenCoins || LevelContext::IsLevelDone()) return;
  if (qm::Random::value() > WinSoundChance) PlayRandom(winSFXs, 1);
  Stop("eat", false);
  QueueAnim("eat_loop", true);
  if (LevelMap* map = Map()) {
    map->Lose();
    map->zoomInCharacter = this;
  }
}

void GoldGoblin::OnTriggerEnter2D(qm::Collider2D* other) {
  if (isDead || totalCoin > EatenCoins || !other) return;
  if (other->gameObject->CompareTag("Saw")) {
    PlaySFX(SFX::bodydropchest, 0.8f);
    Die("die");
  } else if (other->gameObject->CompareTag("Magma")) {
    Burn();
  }
}

void GoldGoblin::Kill(qm::Vec3 pos) {
  if (isDead) return;
  FaceRight(pos.x > BodyPosition().x);
  // It lives on until dieTimer runs out; if something else kills it first, Die2 finds it dead and
  // does nothing.
  Invoke(&GoldGoblin::Die2, dieTimer);
}

void GoldGoblin::Burn() {
  PlaySFX(SFX::smoke, 0.3f);
  ShowEffect(0, BodyPosition());
  SetFire();
  Die("die");
}

void GoldGoblin::Die(const std::string& animName) {
  if (isDead) return;
  ShowEffect(2, BodyPosition());
  CheckLevel();
  DeathCommon(10);
  Halt();
  SetDrawOrder(DeadDrawOrder);
  SetAnim(animName, false);
  if (animName == "die")
    PlayRandom(dieSFXs, 0.5f);
  else
    PlayClip(poisonSFX, 0.5f);
}

}  // namespace quill
