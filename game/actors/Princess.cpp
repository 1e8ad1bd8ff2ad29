/*
 * Lets the princess wait for rescue, die, or walk to a plant. Contacts go through React, and Kill,
 * Burn and the saw trigger also end in Die, which takes effect at most once, stops her body and
 * reports the loss to the selected map. Until then Update sweeps a pair of sight rays; when one
 * meets a plant, Sight sets foundGold and later frames only walk her towards it.
 */
#include "game/actors/Princess.h"

#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "game/actors/Hero.h"
#include "game/actors/LevelContext.h"
#include "game/actors/SightRays.h"
#include "game/flow/LevelMap.h"
#include "game/fx/SoundManager.h"
#include "game/modes/LiquidDrop.h"

namespace quill {
QM_FIELDS_DERIVED(Princess, Character, anim, hurtSFX, joySFX, hipnoSFX, timer, mask, headPos)
QM_COLLISION_HOOKS(Princess)

std::vector<std::string> Princess::AnimationNames() {
  return {"idle", "thaoxich", "win", "win_loop", "walk(thoimienxich)", "die(red)", "die_cold", "hoada"};
}

void Princess::SetAnim(const std::string& name, bool loop) {
  if (anim && anim->state()) anim->state()->SetAnimation(0, name, loop);
}

void Princess::QueueAnim(const std::string& name, bool loop) {
  if (anim && anim->state()) anim->state()->AddAnimation(0, name, loop, 0);
}

void Princess::Start() {
  rb = GetComponent<qm::Rigidbody2D>();
  SetAnim("idle", true);
}

void Princess::Rescue() {
  if (!isDead) StartCoroutine(DoRescue());
}

qm::Routine Princess::DoRescue() {
  // A hazard can still kill her during this second, so isDead is tested again after the wait; in
  // that case the hero is saddened and no rescue animation plays.
  co_await qm::WaitForSeconds(1);
  if (isDead) {
    LevelMap* map = LevelContext::SelectedMap();
    if (auto* hero = map ? dynamic_cast<Hero*>(map->hero.get()) : nullptr) hero->SadFace();
    co_return;
  }
  SetAnim("thaoxich", false);
  QueueAnim("win", false);
  QueueAnim("win_loop", true);
  PlayClip(joySFX, 1);
}

void Princess::Kill(qm::Vec3 pos) {
  SetFacing(transform, pos.x >= BodyPosition().x);
  // Die2 runs dieTimer later; if something else kills her first, Die's own check drops the late
  // call.
  Invoke(&Princess::Die2, dieTimer);
}

void Princess::Burn() {
  PlaySFX(SFX::smoke, 0.3f);
  ShowEffect(0, BodyPosition());
  SetFire();
  Die("die(red)");
}

void Princess::Die(const std::string& ani) {
  if (isDead || LevelContext::IsLevelDone()) return;
  PlayClip(hurtSFX, 1);
  // Set before Lose and SadFace, so that a call from them back into Die returns at once.
  isDead = true;
  SetAnim(ani, false);
  if (LevelMap* map = LevelContext::SelectedMap()) {
    map->zoomInCharacter = this;
    map->Lose();
    if (auto* hero = dynamic_cast<Hero*>(map->hero.get())) hero->SadFace();
  }
  if (rb) rb->simulated = false;
  if (auto* box = GetComponent<qm::BoxCollider2D>()) box->SetEnabled(false);
  if (ani != "hoada") ShowEffect(2, BodyPosition());
}

void Princess::OnCollisionEnter2D(const qm::Collision2D& collision) {
  // Without contact points the impulse is 0, which fails the chest and rock tests, while a saw or
  // a cloud still kills.
  const qm::ContactPoint2D* p0 = collision.contactCount() > 0 ? &collision.GetContact(0) : nullptr;
  React(collision.gameObject, p0 ? p0->normalImpulse : 0, p0 ? p0->point : qm::Vec2{}, &collision);
}

void Princess::Crushed() {
  PlaySFX(SFX::bodydropchest, 0.8f);
  Die("die(red)");
}

void Princess::React(qm::GameObject* other, float impulse, qm::Vec2 point0, const qm::Collision2D* collision) {
  if (isDead || !other) return;
  const std::string& tag = other->tag;
  const float bodyY = BodyPosition().y;
  if (tag == LiquidDrop::Tag) {
    if (auto* drop = other->GetComponent<LiquidDrop>(); drop && drop->isMagma) {
      Die("die(red)");
      PlaySFX(SFX::smoke, 0.3f);
      SetFire();
      ShowEffect(0, BodyPosition());
    }
  }
  if ((tag == "Chest" || tag == "BombChest") && impulse >= ChestImpulse && point0.y > bodyY) Crushed();
  if (tag == "Saw") Crushed();
  // With her body at height 1, a rock striking at 1.4 with impulse 4 kills her, but one striking
  // at 1.2 does not, however hard it lands.
  if ((tag == "Rock" || tag == "Weight" || tag == "Sword") && impulse >= RockImpulse && point0.y > bodyY + RockAbove)
    Crushed();
  if (tag == "ToxicCloud") Die("die(red)");
  if (tag == "FrostCloud") {
    PlaySFX(SFX::ice, 1);
    Die("die_cold");
  }
  if (tag == "Ground" && collision) CheckGround(collision);
}

void Princess::OnTriggerEnter2D(qm::Collider2D* other) {
  if (isDead || !other || !other->gameObject->CompareTag("Saw")) return;
  Crushed();
}

void Princess::Update() {
  if (isDead || !rb) return;
  if (foundGold) {
    // Keeps the vertical speed physics gave her, so she still falls while walking.
    rb->SetVelocity({vel.x, rb->velocity().y});
    return;
  }
  if (timer > 0) {
    timer -= qm::Time::deltaTime;
    return;
  }
  timer = 0;
  // Taken before Advance, so this frame's rays use the current angle and the step counts for the
  // next frame.
  float s = std::sin(angle), c = std::cos(angle);
  SightRays::Advance(angle, deltaAngle);
  if (!Sight(1, s, c)) Sight(-1, s, c);
}

bool Princess::Sight(int side, float s, float c) {
  SightRays::Ray ray = SightRays::Cast(qm::Vec2(rb->position()) + headPos, side, s, c, mask);
  if (!ray.hit || !ray.hit.gameObject->CompareTag("Plant")) return false;
  qm::GameObject* plant = ray.hit.gameObject;
  foundGold = true;
  goldTransform = plant;
  // Only the horizontal part of the unit direction is kept: a plant 3 across and 4 below gives a
  // speed of 0.6, one straight to the side gives 1.
  vel = {(qm::Vec2(plant->transform->position()) - ray.origin).Normalized().x, 0};
  SetFacing(transform, vel.x > 0);
  PlayClip(hipnoSFX, 0.7f);
  SetAnim("walk(thoimienxich)", true);
  return true;
}

}  // namespace quill
