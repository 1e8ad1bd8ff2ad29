/*
 * Locks the end of a hose onto another pipe's connector. Update searches around the body each
 * frame, Connect vets a candidate and records the link on both sides, and DoSnap then draws the
 * body into place over several frames. `isConnected` ends both the search and the passing on of
 * pointer events, and no method here clears it.
 */
#include "game/modes/TopHook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "game/actors/LevelContext.h"
#include "game/modes/Connector.h"
#include "game/modes/ConnectorPipe.h"
#include "game/modes/Hook.h"
#include "game/modes/PipeLevelMap.h"

namespace quill {
QM_FIELDS(TopHook, rb)

namespace {
// A flat point at depth z.
constexpr qm::Vec3 WithZ(qm::Vec2 p, float z) { return {p.x, p.y, z}; }
}  // namespace

void TopHook::Awake() {
  if (!rb) rb = gameObject->GetComponent<qm::Rigidbody2D>();
  if (!waterPipe) waterPipe = gameObject->GetComponentInParent<ConnectorPipe>();
}

void TopHook::MouseDown() {
  if (!isConnected && waterPipe) waterPipe->OnMouseDown();
}

void TopHook::MouseUp() {
  if (!isConnected && waterPipe) waterPipe->OnMouseUp();
}

void TopHook::Update() {
  if (isConnected || !rb) return;
  for (qm::Collider2D* touched : qm::Physics2D::OverlapCircleAll(rb->position(), ReachRadius)) {
    if (!touched->gameObject->CompareTag(Hook::Tag)) continue;
    Hook* hook = touched->gameObject->GetComponent<Hook>();
    // A refused hook does not end the search; the next collider in reach is tried.
    if (hook && hook->connector && Connect(hook->connector.get())) return;
  }
}

bool TopHook::Connect(Connector* c) {
  ConnectorPipe* hose = waterPipe.get();
  if (!c || !hose || isConnected) return false;
  Connector* base = hose->basePipe.get();
  // `c` is not null here, so a hose without a base cannot match the first test by accident.
  if (c == base || (base && c == base->other.get()) || c->topHook) return false;
  // Set before the calls below, so a Connect made from within them is refused.
  isConnected = true;
  // A kinematic body ignores gravity and forces but keeps moving at its velocity, so both speeds
  // are cleared or it would drift against DoSnap.
  if (rb) {
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
    rb->bodyType = qm::RigidbodyType2D::Kinematic;
  }
  hose->Connect(c);
  if (base) base->connectedPipe = c;
  c->connectedPipe = base;
  // With its object off, the hook is no longer found by another hose's search.
  if (c->hook) c->hook->gameObject->SetActive(false);
  currentConnectedPipe = c;
  // Both `connectedPipe` links are set by now, so the connectors are notified with the joint
  // complete.
  if (base) base->ActiveConnector();
  if (c->other) c->other->CheckAvailable();
  StartCoroutine(DoSnap(c));
  if (auto* map = dynamic_cast<PipeLevelMap*>(LevelContext::SelectedMap())) map->OnConnectPipe();
  return true;
}

qm::Routine TopHook::DoSnap(qm::ObjectRef<Connector> c) {
  // The references are tested again each frame, as the connector or the body may be destroyed
  // while the end is still moving.
  while (c && rb) {
    const qm::Vec2 point = c->rb ? c->rb->position() : qm::Vec2(c->transform->position());
    // The end faces the mouth: a mouth at 30 degrees wants the hose end at 210.
    const float angle = (c->rb ? c->rb->rotation() : c->transform->rotation()) + 180;
    const qm::Vec2 at = rb->position();
    const float turned = rb->rotation();
    // DeltaAngle takes the short way round, so 350 to 10 is a turn of 20. Distance and angle must
    // both be within tolerance before the exact pose is written.
    if (qm::Vec2::Distance(at, point) <= SnapDone && std::abs(qm::Mathf::DeltaAngle(turned, angle)) <= SnapDone) {
      rb->SetPosition(point);
      rb->SetRotation(angle);
      // The transform is set along with the body, keeping its own depth.
      transform->SetPosition(WithZ(point, transform->position().z));
      transform->SetRotation(angle);
      co_return;
    }
    rb->SetPosition(qm::Vec2::MoveTowards(at, point, SnapStep));
    // A turn of 25 degrees takes steps of 10, 10 and 5, so the clamp never overshoots.
    rb->SetRotation(turned + std::clamp(qm::Mathf::DeltaAngle(turned, angle), -SnapTurn, SnapTurn));
    co_await qm::NextFrame();
  }
}

}  // namespace quill
