/*
 * Carries loose objects through a pipe: one is taken in, drawn to the mouth, hidden for about a
 * second and put out where FindExit leads. ActiveConnector opens the partner mouth through
 * CheckAvailable, and from then on contacts with its trigger start SuckIn. Drops are moved through
 * their solver particles and other objects through their rigidbody, so most steps have two
 * branches. Each mouth lists what passed it in objs, which also keeps it from swallowing again
 * what it has just put out.
 */
#include "game/modes/Connector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/liquid/LiquidWorld.h"
#include "engine/liquid/ParticleHandle.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "game/modes/ConnectorPipe.h"
#include "game/modes/Hook.h"
#include "game/modes/LiquidDrop.h"
#include "game/modes/TopHook.h"

namespace quill {
QM_FIELDS(Connector, _transform, other, rb, bc)

namespace {
// A flat point at depth z.
constexpr qm::Vec3 WithZ(qm::Vec2 p, float z) { return {p.x, p.y, z}; }
// Seconds of delay per unit of distance: an object 0.4 units away waits 0.2 seconds, so nearer
// ones start first.
constexpr float IntakeWaitPerUnit = 0.5f;
constexpr float IntakePull = 0.8f;  // share of the way kept each frame
constexpr float IntakeDone = 0.02f;
constexpr float OutSpread = 0.1f;

// A drop out of its body is a solver particle: the mouth holds it through the particle.
LiquidDrop* AsDrop(qm::GameObject* obj) {
  LiquidDrop* drop = obj->GetComponent<LiquidDrop>();
  // A slot of UINT32_MAX means the drop has no particle, and it is then handled as an ordinary
  // body.
  return drop && drop->particle.slot != UINT32_MAX ? drop : nullptr;
}
}  // namespace

void Connector::Awake() {
  if (!_transform && transform->parent()) _transform = transform->parent();
  // The resting place the jitter swings around and StopSucking returns to.
  if (_transform) defaultPos = _transform->localPosition;
  if (!hook) hook = gameObject->GetComponentInChildren<Hook>(true);
  if (bc) bc->SetEnabled(doSuckIn);
}

qm::Vec2 Connector::Position() const {
  return rb ? rb->position() : qm::Vec2(transform->position());
}

void Connector::ActiveConnector() {
  if (hook) hook->gameObject->SetActive(false);
  if (other) other->CheckAvailable();
}

// What already rests in the mouth when it opens (coins asleep on its rim) starts no contact,
// so it is taken in here.
void Connector::CheckAvailable() {
  // A mouth opens once; later calls stop here and do not scan the box again.
  if (doSuckIn) return;
  doSuckIn = true;
  if (!bc) return;
  bc->SetEnabled(true);
  const qm::Vec2 centre = transform->TransformPoint(WithZ(bc->offset, 0));
  const qm::Vec3 scale = transform->lossyScale();
  // The query needs world units, and abs keeps a mirrored pipe from giving a negative size: 0.4 at
  // scale -2 becomes 0.8.
  const qm::Vec2 size{bc->size.x * std::abs(scale.x), bc->size.y * std::abs(scale.y)};
  for (qm::Collider2D* inside : qm::Physics2D::OverlapBoxAll(centre, size, transform->rotation()))
    if (inside != bc.get() && !inside->isTrigger) SuckIn(inside->gameObject);
}

void Connector::OnTriggerEnter2D(qm::Collider2D* what) {
  if (!doSuckIn || !what) return;
  SuckIn(what->gameObject);
}

bool Connector::HasPassed(const qm::GameObject* obj) const {
  return std::any_of(objs.begin(), objs.end(), [obj](const auto& o) { return o.get() == obj; });
}

void Connector::SuckIn(qm::GameObject* obj) {
  if (!obj || HasPassed(obj)) return;
  if (LiquidDrop* drop = AsDrop(obj)) {
    qm::ParticleHandle handle(qm::LiquidWorld::Get(), drop->particle);
    // Take can refuse a drop. Returning before the drop is listed lets a later contact try again.
    if (!handle.Take(bc.get())) return;
    handle.Stop();
  } else {
    qm::Rigidbody2D* body = obj->GetComponent<qm::Rigidbody2D>();
    if (!body) return;
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
    // Gravity and collisions no longer move a kinematic body, so DoIntake can steer it alone.
    body->bodyType = qm::RigidbodyType2D::Kinematic;
  }
  // Listed before the pull begins, so a second contact on the way in does not start a second
  // intake.
  objs.emplace_back(obj);
  StartCoroutine(DoIntake(obj));
  // Objects arriving during a jitter are still taken in, but they neither prolong it nor shake the
  // hose again.
  if (isSucking) return;
  isSucking = true;
  if (other && other->topHook && other->topHook->waterPipe) other->topHook->waterPipe->Shake();
  Invoke(&Connector::StopSucking, JitterTime);
}

void Connector::StopSucking() {
  isSucking = false;
  if (_transform) _transform->localPosition = WithZ(defaultPos, _transform->localPosition.z);
}

void Connector::Update() {
  if (!isSucking || !_transform) return;
  timer -= qm::Time::deltaTime;
  if (timer <= 0) {
    timer = JitterEvery;
    // A new offset of at most 1/35, about 0.03 units, which the visual then eases towards by 40% a
    // frame.
    ppp = qm::Random::insideUnitCircle() / 35.0f;
  }
  const qm::Vec2 now = _transform->localPosition;
  const qm::Vec2 eased = qm::Vec2::Lerp(now, defaultPos + ppp, 0.4f);
  _transform->localPosition = WithZ(eased, _transform->localPosition.z);
}

// Steps through the body to its other mouth, across the hose there to the next body, and so on. If
// the partner of the intake mouth has no hose, it is the exit itself. After one hose the exit is
// the far body's other mouth, or the mouth the hose ends in if that body has no other.
Connector* Connector::FindExit() const {
  const Connector* through = other.get();
  if (!through) return nullptr;
  // The limit also ends the walk when hoses form a ring, which would otherwise go round forever.
  for (int crossing = 0; crossing < MaxCrossings; ++crossing) {
    Connector* far = through->connectedPipe.get();
    if (!far) return const_cast<Connector*>(through);
    Connector* candidate = far->other.get();
    if (!candidate) return far;
    if (!candidate->connectedPipe) return candidate;
    through = candidate;
  }
  return nullptr;
}

// The object may be destroyed while the coroutine waits, so the reference is tested again after
// each wait.
qm::Routine Connector::DoIntake(qm::ObjectRef<qm::GameObject> obj) {
  const qm::Vec3 scale = obj->transform->localScale;
  const qm::Vec2 mouth = Position();
  co_await qm::WaitForSeconds(IntakeWaitPerUnit * qm::Vec2::Distance(obj->transform->position(), mouth));
  while (obj && obj->activeInHierarchy()) {
    const qm::Vec2 at = obj->transform->position();
    if (qm::Vec2::Distance(at, mouth) <= IntakeDone) break;
    // Starting the Lerp at the mouth leaves 0.8 of the distance each frame: 0.5 units become 0.4,
    // then 0.32, until IntakeDone is reached.
    const qm::Vec2 next = qm::Vec2::Lerp(mouth, at, IntakePull);
    if (LiquidDrop* drop = AsDrop(obj.get())) {
      qm::ParticleHandle(qm::LiquidWorld::Get(), drop->particle).Move(next);
    } else if (auto* body = obj->GetComponent<qm::Rigidbody2D>()) {
      body->SetPosition(next);
    }
    obj->transform->SetPosition(WithZ(next, obj->transform->position().z));
    co_await qm::NextFrame();
  }
  if (!obj) co_return;
  if (LiquidDrop* drop = AsDrop(obj.get()))
    qm::ParticleHandle(qm::LiquidWorld::Get(), drop->particle).Hide();
  else
    obj->SetActive(false);
  co_await qm::WaitForSeconds(qm::Random::Range(1.0f, 1.1f));
  if (!obj) co_return;
  // Looked up after the wait, so a hose joined in the meantime counts.
  Connector* exit = FindExit();
  if (!exit) co_return;  // a chain of more than three hoses loses what went in
  // If a hose is based at the exit mouth, the object leaves at its free end and along its
  // direction, otherwise at the mouth itself.
  TopHook* end = exit->topHook.get();
  if (!end || !end->rb)
    exit->SpitOut(obj.get(), scale);
  else
    exit->SpitOut(obj.get(), scale, end->rb->position(), end->transform->up());
}

void Connector::SpitOut(qm::GameObject* obj, qm::Vec3 scale) {
  SpitOut(obj, scale, Position(), transform->up());
}

void Connector::SpitOut(qm::GameObject* obj, qm::Vec3 scale, qm::Vec2 position, qm::Vec2 up) {
  if (!obj || HasPassed(obj)) return;
  objs.emplace_back(obj);
  // The random offset keeps objects that come out together from starting on the same spot.
  const qm::Vec2 at = position + qm::Random::insideUnitCircle() * OutSpread;
  const qm::Vec2 velocity = up * OutSpeed;
  if (LiquidDrop* drop = AsDrop(obj)) {
    qm::ParticleHandle handle(qm::LiquidWorld::Get(), drop->particle);
    handle.Move(at);
    handle.Release(velocity);
    obj->transform->SetPosition(WithZ(at, obj->transform->position().z));
    // A drop was hidden through its particle and not by SetActive, so the steps below are not for
    // it.
    return;
  }
  obj->SetActive(true);
  obj->transform->SetPosition(WithZ(at, obj->transform->position().z));
  obj->transform->localScale = scale;
  if (auto* body = obj->GetComponent<qm::Rigidbody2D>()) {
    // Undoes the Kinematic state set in SuckIn; without this the object would not fall.
    body->bodyType = qm::RigidbodyType2D::Dynamic;
    body->SetPosition(at);
    body->SetVelocity(velocity);
  }
}

}  // namespace quill
