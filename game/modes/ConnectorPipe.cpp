/*
 * Simulates a hose as a chain of points between a fixed base and a movable free end. Start ties
 * the hose to both, and DoUnroll then pulls the end out through the same hold state a finger uses.
 * Update moves the held end, adds links to suit the longest reach so far and draws the line, while
 * FixedUpdate swings and tightens the links. Both work on list, and previous must always have the
 * same size.
 */
#include "game/modes/ConnectorPipe.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/LineRenderer.h"
#include "game/input/TouchHandler.h"
#include "game/modes/Connector.h"
#include "game/modes/TopHook.h"

namespace quill {
QM_FIELDS(ConnectorPipe, topHook, hook, lr, maxLength, red, normal, basePipe)

namespace {
// A flat point at depth z.
constexpr qm::Vec3 WithZ(qm::Vec2 p, float z) { return {p.x, p.y, z}; }
constexpr int RelaxPasses = 12;
constexpr float Sag = 0.35f;  // units a second squared the links droop at
constexpr float SwingDamp = 0.9f;
constexpr float ShakeKick = 0.03f;
}  // namespace

void ConnectorPipe::Start() {
  // The base is read once, so the hose does not follow a mouth that moves later.
  basePosition = hook ? qm::Vec2(hook->position()) : qm::Vec2(transform->position());
  if (topHook) th = topHook->gameObject->GetComponent<TopHook>();
  // Connector::SuckIn finds the hose to shake through topHook and then waterPipe, so both links
  // have to be set.
  if (th) th->waterPipe = this;
  if (basePipe) basePipe->topHook = th.get();
  StartCoroutine(DoUnroll());
}

qm::Routine ConnectorPipe::DoUnroll() {
  co_await qm::WaitForSecondsRealtime(0.1f);
  OnMouseDown();
  // While this is set, Update chases preparePos instead of the finger.
  isPreparing = true;
  preparePos = basePosition;
  const qm::Vec2 up = transform->up();
  // At 2 units a second, the 0.7 units take about 0.35 seconds.
  while (qm::Vec2::Distance(preparePos, basePosition) < UnrollLength) {
    preparePos = preparePos + up * (UnrollSpeed * qm::Time::deltaTime);
    co_await qm::NextFrame();
  }
  isPreparing = false;
  OnMouseUp();
}

void ConnectorPipe::OnMouseDown() {
  if (!th || th->isConnected || !topHook) return;
  // Kinematic keeps physics from moving the end, and OnMouseUp leaves it so, which is why a
  // released end stays put.
  topHook->bodyType = qm::RigidbodyType2D::Kinematic;
  isHolding = true;
}

// The end stays where it was let go: the hose holds its shape rather than dropping the end.
void ConnectorPipe::OnMouseUp() {
  if (lr) lr->colorGradient = normal;
  isHolding = false;
}

// Clears both hold flags, so Update stops moving the end once it is attached.
void ConnectorPipe::Connect(Connector*) {
  isHolding = false;
  isPreparing = false;
  if (lr) lr->colorGradient = normal;
}

qm::Vec2 ConnectorPipe::NextEndPosition(qm::Vec2 current, qm::Vec2 target) const {
  qm::Vec2 reach = target - basePosition;
  // A target out of reach is drawn back to the circle around the base: with maxLength 2, a finger
  // 5 units away gives a point 2 units out in the same direction.
  if (reach.Magnitude() > maxLength) reach = reach.Normalized() * maxLength;
  const qm::Vec2 wanted = qm::Vec2::Lerp(current, basePosition + reach, Follow);
  const qm::Vec2 step = wanted - current;
  const float length = step.Magnitude();
  // So short a step has no usable direction, and a zero one would divide by zero.
  if (length <= 1e-5f) return wanted;
  const qm::Vec2 direction = step / length;
  float allowed = length;
  // The ray reaches EndRadius past the step to notice a wall just beyond it. A wall at 0.15 allows
  // a move of 0.06, and one nearer than 0.09 allows none.
  for (const qm::RaycastHit2D& hit : qm::Physics2D::RaycastAll(current, direction, length + EndRadius)) {
    if (hit.collider->isTrigger || !hit.gameObject->CompareTag("Ground")) continue;
    allowed = std::min(allowed, std::max(0.0f, hit.distance - EndRadius));
  }
  return current + direction * allowed;
}

void ConnectorPipe::Update() {
  if (!topHook) return;
  if (isHolding) {
    const qm::Vec2 target = isPreparing ? preparePos : qm::Vec2(TouchHandler::GetMousePosition());
    const qm::Vec2 next = NextEndPosition(topHook->position(), target);
    topHook->SetPosition(next);
    topHook->transform->SetPosition(WithZ(next, topHook->transform->position().z));
    distance = qm::Vec2::Distance(basePosition, next);
    currentLength = std::max(currentLength, distance);
    // A longest reach of 0.7 gives 5.83, rounded to 6 links. As currentLength never drops here,
    // pushing the end back removes none.
    totalSegment = static_cast<int>(std::lround(currentLength / SEGMENT_LENGTH));
    // The warning colour starts 0.1 units before the limit, at 1.9 for a maxLength of 2.
    if (lr) lr->colorGradient = distance > maxLength - 0.1f ? red : normal;
  }
  if (static_cast<int>(list.size()) < totalSegment) AddSegment();
  if (isShaking) {
    timer -= qm::Time::deltaTime;
    // The range below runs from 2 to size - 4, so it needs more than six links; it also spares the
    // links near both ends.
    if (timer <= 0 && list.size() > 6) {
      timer = 0.1f;
      const int pick = qm::Random::Range(2, static_cast<int>(list.size()) - 4);
      list[static_cast<size_t>(pick)] = list[static_cast<size_t>(pick)] + qm::Random::insideUnitCircle() * ShakeKick;
    }
  }
  DrawLine();
}

// One link a frame, laid between the base and the link nearest it.
void ConnectorPipe::AddSegment() {
  // With no links yet, the free end stands in for the nearest one. The new link goes one
  // SEGMENT_LENGTH from the base, or halfway if the gap is shorter, so it cannot overshoot: a gap
  // of 0.08 puts it at 0.04.
  const qm::Vec2 last = list.empty() ? topHook->position() : list.back();
  const qm::Vec2 toward = last - basePosition;
  const float length = toward.Magnitude();
  const qm::Vec2 at = length > SEGMENT_LENGTH ? basePosition + toward / length * SEGMENT_LENGTH : qm::Vec2::Lerp(basePosition, last, 0.5f);
  list.push_back(at);
  // The same place in both lists means the link starts at rest.
  previous.push_back(at);
}

// The links hang between the two ends like a loose rope, each link kept at an even share of
// the hose's length from its neighbours.
void ConnectorPipe::FixedUpdate() {
  if (list.empty() || !topHook) return;
  const float dt = qm::Time::fixedDeltaTime;
  for (size_t i = 0; i < list.size(); ++i) {
    // Verlet integration: speed is not stored but taken from the last move, and damping keeps 0.9
    // of it.
    const qm::Vec2 swing = (list[i] - previous[i]) * SwingDamp;
    previous[i] = list[i];
    list[i] = list[i] + swing + qm::Vec2{0, -Sag} * (dt * dt);
  }
  const qm::Vec2 end = topHook->position();
  // Six links make seven gaps, so a length of 0.7 gives 0.1 each. Taking the larger length keeps
  // the gaps wide enough to span both ends.
  const float rest = std::max(currentLength, qm::Vec2::Distance(end, basePosition)) / static_cast<float>(list.size() + 1);
  // Correcting one gap upsets its neighbours, so repeated passes are needed to even out the error.
  for (int pass = 0; pass < RelaxPasses; ++pass) {
    for (size_t i = 0; i <= list.size(); ++i) {
      const qm::Vec2 a = i == 0 ? end : list[i - 1];
      const qm::Vec2 b = i == list.size() ? basePosition : list[i];
      const qm::Vec2 gap = b - a;
      const float d = gap.Magnitude();
      if (d <= 1e-6f) continue;
      // A gap of 0.15 against a rest of 0.1 gives a fix of 0.05: two free links take 0.025 each,
      // while a link beside a fixed end takes it all. A gap that is too short gives a negative fix
      // and pushes them apart.
      const qm::Vec2 fix = gap * ((d - rest) / d);
      const bool aFixed = i == 0, bFixed = i == list.size();
      if (aFixed && !bFixed) list[i] = list[i] - fix;
      else if (bFixed && !aFixed) list[i - 1] = list[i - 1] + fix;
      else if (!aFixed && !bFixed) {
        list[i - 1] = list[i - 1] + fix * 0.5f;
        list[i] = list[i] - fix * 0.5f;
      }
    }
  }
}

void ConnectorPipe::DrawLine() {
  if (!lr) return;
  const float z = transform->position().z;
  lr->SetPositionCount(static_cast<int>(list.size()) + 2);
  lr->SetPosition(0, WithZ(topHook->position(), z));
  for (size_t i = 0; i < list.size(); ++i) lr->SetPosition(static_cast<int>(i) + 1, WithZ(list[i], z));
  // The line runs on 1/7 of a unit behind the base, against the direction the hose grows in.
  lr->SetPosition(static_cast<int>(list.size()) + 1, WithZ(basePosition - qm::Vec2(transform->up()) / 7.0f, z));
}

void ConnectorPipe::Shake() {
  isShaking = true;
  timer = 0.1f;
  // Without the cancel, a StopShake still pending from an earlier call would cut the new shake
  // short.
  CancelInvoke(&ConnectorPipe::StopShake);
  Invoke(&ConnectorPipe::StopShake, ShakeTime);
}

}  // namespace quill
