/*
 * Wraps what animated creatures share: playing animations on track 0, reading contacts, and dying.
 * Read reduces a collision to a small Contact, which tests such as HitFromAbove then judge. The
 * animation helpers do nothing without a skeleton, and the level calls do nothing without a
 * selected map.
 */
#include "game/actors/Creature.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "game/actors/LevelContext.h"
#include "game/flow/LevelMap.h"
#include "game/modes/LiquidDrop.h"

namespace quill {
QM_FIELDS_DERIVED(Creature, Character, anim)

Creature::Contact Creature::Read(const qm::Collision2D& collision) {
  Contact c;
  c.other = collision.gameObject;
  c.maxImpulse = collision.MaxNormalImpulse();
  // With no contact points, point0 stays at the origin.
  if (collision.contactCount() > 0) c.point0 = collision.GetContact(0).point;
  return c;
}

std::string Creature::CurrentAnimation() const { return anim ? anim->AnimationName() : ""; }

void Creature::SetAnim(const std::string& name, bool loop) {
  if (anim && anim->state()) anim->state()->SetAnimation(0, name, loop);
}

void Creature::QueueAnim(const std::string& name, bool loop) {
  // Waits behind what already plays on the track, whereas SetAnim replaces it.
  if (anim && anim->state()) anim->state()->AddAnimation(0, name, loop, 0);
}

void Creature::SetDrawOrder(int order) {
  if (anim) anim->sortingOrder = order;
}

void Creature::Halt() {
  if (rb) rb->SetVelocity({0, rb->velocity().y});
}

void Creature::PlayClipLater(const Clip& clip, float volume, float delay) {
  StartCoroutine(DoPlayLater(clip, volume, delay));
}

// The clip is taken by value because the coroutine outlives the call; a reference could dangle by
// the time the delay ends.
qm::Routine Creature::DoPlayLater(Clip clip, float volume, float delay) {
  co_await qm::WaitForSeconds(delay);
  PlayClip(clip, volume);
}

void Creature::DeathCommon(float mass) {
  // From here on LivingCharacterOf no longer returns this creature.
  isDead = true;
  if (rb) rb->mass = mass;
  gameObject->layer = DeadLayer;
}

bool Creature::IsMagma(qm::GameObject* go) {
  if (!go || go->tag != LiquidDrop::Tag) return false;
  auto* drop = go->GetComponent<LiquidDrop>();
  return drop && drop->isMagma;
}

bool Creature::HitFromAbove(const Contact& c, float minImpulse, float above) const {
  // Both must hold: with a minimum of 2 and no offset, an impulse of 3 at a point below the body's
  // position does not count.
  return c.maxImpulse >= minImpulse && c.point0.y > BodyPosition().y + above;
}

// Searches the parents too, so a collider on a child object finds its creature. Null for nothing,
// for no creature and for a dead one.
Character* Creature::LivingCharacterOf(qm::GameObject* go) {
  Character* c = go ? go->GetComponentInParent<Character>() : nullptr;
  return c && !c->isDead ? c : nullptr;
}

LevelMap* Creature::Map() { return LevelContext::SelectedMap(); }

void Creature::CheckLevel() {
  if (LevelMap* map = Map()) map->Check();
}

}  // namespace quill
