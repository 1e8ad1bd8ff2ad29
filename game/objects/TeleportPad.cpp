/*
 * Carries objects between two linked pads, by their rigidbody or, for a liquid drop with a
 * particle, through LiquidWorld. SuckIn records the object in objs and holds it, then a routine
 * draws it to the mouth over several frames unless isQuick is set. A body is handed to the
 * partner's SpitOut, while DoPassDrop releases a drop at the partner itself. Either way the
 * partner records the object too, which stops its own trigger from sending it straight back.
 */
#include "game/objects/TeleportPad.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/liquid/LiquidWorld.h"
#include "engine/liquid/ParticleHandle.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "game/modes/LiquidDrop.h"

namespace quill {
QM_FIELDS(TeleportPad, other, isQuick, rot)

void TeleportPad::Start() {
  if (gameObject->childCount() > 0) t = gameObject->GetChild(0)->transform;
}

void TeleportPad::Update() {
  if (t) t->localRotation += rot.z;
}

bool TeleportPad::Has(const qm::GameObject* obj) const {
  return std::any_of(objs.begin(), objs.end(), [obj](const auto& o) { return o.get() == obj; });
}

qm::Vec2 TeleportPad::Mouth() const { return transform->position(); }

void TeleportPad::OnTriggerEnter2D(qm::Collider2D* collider) {
  if (collider) SuckIn(collider->gameObject);
}

void TeleportPad::SuckIn(qm::GameObject* obj) {
  // None of the pad's methods removes an entry from objs, so an object recorded here is refused
  // from then on.
  if (!obj || Has(obj)) return;
  auto* drop = obj->GetComponent<LiquidDrop>();
  auto* rb = obj->GetComponent<qm::Rigidbody2D>();
  if (!rb && !drop) return;
  objs.emplace_back(obj);
  // A drop is moved by the liquid solver, not by its body: the pad holds its particle instead.
  if (drop && !drop->particle.IsNone()) {
    qm::ParticleHandle h = qm::LiquidWorld::Get().Handle(drop->particle);
    if (!h.Take(GetComponent<qm::Collider2D>())) return;
    h.Stop();
    StartCoroutine(DoPassDrop(drop));
    return;
  }
  if (!rb) return;
  rb->SetVelocity({0, 0});
  rb->SetAngularVelocity(0);
  // Kinematic keeps gravity from working against the routine that moves the body; SpitOut makes it
  // Dynamic again.
  rb->bodyType = qm::RigidbodyType2D::Kinematic;
  // Read before DoShrink alters it, because the partner restores this size.
  const qm::Vec3 scale = obj->transform->localScale;
  if (isQuick) {
    if (other) other->SpitOut(obj, scale);
    return;
  }
  StartCoroutine(DoShrink(obj, scale));
}

qm::Routine TeleportPad::DoShrink(qm::ObjectRef<qm::GameObject> obj, qm::Vec3 scale) {
  // A scale of 1 shrinks to about 0.018 in 18 frames, which ends the loop. The object may be
  // destroyed during a wait, so obj is tested again each time.
  while (obj && obj->transform->localScale.x > Gone) {
    qm::Transform* ot = obj->transform;
    ot->localScale = qm::Vec3::Lerp({0, 0, 0}, ot->localScale, ShrinkKeep);
    if (auto* rb = obj->GetComponent<qm::Rigidbody2D>())
      rb->SetPosition(qm::Vec2::Lerp(Mouth(), rb->position(), ShrinkKeep));
    co_await qm::NextFrame();
  }
  if (obj && other) other->SpitOut(obj.get(), scale);
}

void TeleportPad::SpitOut(qm::GameObject* obj, qm::Vec3 scale) {
  if (!obj || Has(obj)) return;
  // Recorded before the body is moved to the mouth, where it can set off this pad's trigger.
  objs.emplace_back(obj);
  if (auto* rb = obj->GetComponent<qm::Rigidbody2D>()) {
    rb->bodyType = qm::RigidbodyType2D::Dynamic;
    rb->SetVelocity({0, 0});
    rb->SetPosition(Mouth());
  }
  if (isQuick) {
    obj->transform->localScale = scale;
    return;
  }
  StartCoroutine(DoGrow(obj, scale));
}

qm::Routine TeleportPad::DoGrow(qm::ObjectRef<qm::GameObject> obj, qm::Vec3 scale) {
  while (obj && std::abs(obj->transform->localScale.x - scale.x) > Gone) {
    qm::Transform* ot = obj->transform;
    // Keeps 0.7 of the gap each frame: growing from 0.018 to 1 takes 11 frames, and the line after
    // the loop then sets the exact size.
    ot->localScale = qm::Vec3::Lerp(scale, ot->localScale, GrowKeep);
    if (auto* rb = obj->GetComponent<qm::Rigidbody2D>())
      rb->SetPosition(qm::Vec2::Lerp(Mouth(), rb->position(), GrowKeep));
    co_await qm::NextFrame();
  }
  if (obj) obj->transform->localScale = scale;
}

// A held drop is drawn into the pad as a body would shrink into it, unseen, then let go at
// the partner with no speed of its own.
qm::Routine TeleportPad::DoPassDrop(qm::ObjectRef<LiquidDrop> drop) {
  qm::LiquidWorld& world = qm::LiquidWorld::Get();
  const qm::ParticleId id = drop->particle;
  if (!isQuick) {
    world.Handle(id).Hide();
    // Here s is only a clock: it runs the same 18 frames that DoShrink takes for a body of scale
    // 1.
    for (float s = 1; s > Gone; s *= ShrinkKeep) {
      if (!drop || !world.IsAlive(id)) co_return;
      world.Handle(id).Move(qm::Vec2::Lerp(Mouth(), world.position(id), ShrinkKeep));
      co_await qm::NextFrame();
    }
  }
  if (!drop || !world.IsAlive(id) || !other) co_return;
  // A drop bypasses SpitOut, so it is recorded with the partner here, before it moves there.
  other->objs.emplace_back(drop->gameObject);
  qm::ParticleHandle h = world.Handle(id);
  h.Move(other->Mouth());
  h.Release({0, 0});
}

}  // namespace quill
