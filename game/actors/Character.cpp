/*
 * Gives creatures their shared helpers for sounds, effects, facing and the landing thud. Sound and
 * effect calls go through scene singletons and quietly do nothing when these are absent. The thud
 * is gated by canPlaySFX, which a timed call opens again.
 */
#include "game/actors/Character.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "game/fx/EffectAbstract.h"
#include "game/fx/EffectManager.h"
#include "game/fx/SoundManager.h"

namespace quill {
QM_FIELDS(Character, firePS, dieTimer)

namespace {
constexpr float LandingImpulsePerMass = 2.5f;
constexpr float LandingBelow = 0.1f;
constexpr float FallingSpeed = 0.5f;
constexpr float ThudGap = 0.6f;
}  // namespace

// By default an attack or a lure by another creature has no effect; subclasses override what
// concerns them.
void Character::Kill(Character*) {}
void Character::Follow(Character*) {}

void Character::CheckGround(const qm::Collision2D* collision) {
  if (collision) {
    if (!rb || rb->mass <= 0) return;
    // Dividing by mass makes the threshold a change of speed, the same for light and heavy bodies:
    // a mass of 2 needs an impulse of 5.
    float perMass = collision->MaxNormalImpulse() / rb->mass;
    // Only a first contact point lower than 0.1 above the body's position counts as landing, which
    // rules out blows from higher up.
    bool landed = collision->GetContact(0).point.y < BodyPosition().y + LandingBelow;
    if (perMass < LandingImpulsePerMass || !canPlaySFX || !landed) return;
  } else if (!canPlaySFX || !rb || std::abs(rb->velocity().y) <= FallingSpeed) {
    return;
  }
  // Closed until ResetSFX runs 0.6 seconds later, so a bouncing body does not thud on every
  // contact.
  canPlaySFX = false;
  PlaySFX(SFX::drop, 1);
  Invoke(&Character::ResetSFX, ThudGap);
}

void Character::Disappear() {
  gameObject->SetActive(false);
  ShowEffect(13, BodyPosition() - qm::Vec3{0, 0.1f, 0});
  PlaySFX(SFX::smoke, 0.5f);
}

void Character::SetFire() {
  if (firePS) firePS->Play();
}

void Character::PlaySFX(SFX sfx, float volume) {
  if (SoundManager::Instance) SoundManager::Instance->PlaySFX(sfx, volume);
}

void Character::PlayClip(const Clip& clip, float volume) {
  if (SoundManager::Instance) SoundManager::Instance->PlaySFX(clip, volume);
}

void Character::PlayRandom(const std::vector<Clip>& clips, float volume) {
  if (clips.empty()) return;
  PlayClip(clips[static_cast<size_t>(qm::Random::Range(0, static_cast<int>(clips.size())))], volume);
}

void Character::SetFacing(qm::Transform* t, bool mirrored) {
  qm::Vec3 s = t->localScale;
  // Taking the absolute value first makes repeated calls harmless: -1.5 unmirrored becomes 1.5,
  // and stays 1.5.
  s.x = mirrored ? -std::abs(s.x) : std::abs(s.x);
  t->localScale = s;
}

void Character::ShowEffect(int kind, qm::Vec3 position) {
  if (!EffectManager::Instance) return;
  if (EffectAbstract* fx = EffectManager::Instance->Get(kind)) fx->Active(position);
}

void Character::ShowEffectOn(int kind, qm::SpriteRenderer* sr) {
  if (!EffectManager::Instance || !sr) return;
  if (EffectAbstract* fx = EffectManager::Instance->Get(kind)) fx->Active(sr);
}

qm::Vec3 Character::BodyPosition() const {
  if (rb) {
    // The body is two-dimensional, so depth comes from the transform.
    qm::Vec2 p = rb->position();
    return {p.x, p.y, transform->position().z};
  }
  return transform->position();
}

}  // namespace quill
