/*
 * Supplies the shared parts of a patrolling watcher, which subclasses call from their own update.
 * Start loads the waypoint's children, Patrol walks them with a pause at each, and Ray and
 * AdvanceSweep provide the looking. Timers are plain floats run down by frame time, mostly through
 * CountsDown.
 */
#include "game/actors/Hunter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"

namespace quill {
QM_FIELDS_DERIVED(Hunter, Creature, waypoint, goblinDieSFXs, goblinSlashSFX, mask, offset, delayTime, timer, angle)

namespace {
constexpr float AngleStep = 0.15707964f;   // 9°
constexpr float SweepEnd = 1.9634955f;     // 22.5° below the horizontal
constexpr float SweepStart = 1.2566371f;   // 18° above it
constexpr float OffsetStep = 0.034906585f; // 2°
constexpr float OffsetLimit = 0.34906584f; // 20°
constexpr float Slack = 1e-4f;             // summed steps must not miss a limit by rounding
constexpr float PointReachX = 0.2f, PointReach = 0.4f;
constexpr float StuckDistance = 0.1f;
constexpr float SampleEvery = 0.2f;
}  // namespace

void Hunter::Start() {
  rb = GetComponent<qm::Rigidbody2D>();
  if (!waypoint) return;
  points.clear();
  for (int i = 0; i < waypoint->childCount(); ++i) points.push_back(waypoint->GetChild(i)->localPosition);
  count = 0;
  first = true;
}

void Hunter::ResetArrow() {
  foundHero = false;
  isActive = true;
  drawSword = false;
}

// Points are kept in the parent's local space and converted on each call, so the beat moves with
// the waypoint. The index must be valid; Patrol checks for an empty list first.
qm::Vec3 Hunter::Point(int index) const { return waypoint->TransformPoint(points[static_cast<size_t>(index)]); }

// Still returns true on the call that takes the clock past zero: 0.01 left in a 0.02 s frame
// becomes -0.01, and only the next call returns false.
bool Hunter::CountsDown(float& clock) {
  if (clock <= 0) return false;
  clock -= qm::Time::deltaTime;
  return true;
}

void Hunter::Patrol(const Beat& beat) {
  if (!waypoint || points.empty() || !rb) return;
  if (CountsDown(idleTimer)) return;
  qm::Vec3 p = Point(count);
  qm::Vec2 body = rb->position();
  bool reached = beat.isByDistance ? qm::Vec2::Distance(body, p) < PointReach : std::abs(body.x - p.x) < PointReachX;
  if (reached) {
    // The beat is a loop, not a walk back and forth: with 3 points, count runs 0, 1, 2, 0.
    count = (count + 1) % static_cast<int>(points.size());
    Halt();
    SetAnim(beat.idle, true);
    first = true;
    idleTimer = delayTime;
    return;
  }
  if (first) {
    first = false;
    FaceRight(body.x <= p.x);
    SetAnim(beat.walk, true);
  }
  if (beat.hop > 0) Hop(beat.hop);
  rb->SetVelocity({body.x > p.x ? -PatrolSpeed : PatrolSpeed, rb->velocity().y});
}

void Hunter::Hop(float impulse) {
  if (jumpTimer > 0) {
    jumpTimer -= qm::Time::deltaTime;
  } else if (IsStuck()) {
    rb->AddForce({0, impulse}, qm::ForceMode2D::Impulse);
    jumpTimer = 1;
  } else {
    jumpTimer -= qm::Time::deltaTime;
  }
}

// Relies on a fresh lastPos. Patrol does not call SamplePosition, so a subclass whose beat has a
// hop must do so itself.
bool Hunter::IsStuck() const { return qm::Vec2::Distance(BodyPosition(), lastPos) < StuckDistance; }

void Hunter::SamplePosition() {
  if (CountsDown(posTimer)) return;
  lastPos = BodyPosition();
  posTimer = SampleEvery;
}

qm::RaycastHit2D Hunter::Ray(int k, float s, float c) const {
  float side = static_cast<float>(k);
  qm::Vec2 origin = qm::Vec2(BodyPosition()) + qm::Vec2{RaySide * side, offset.y};
  return qm::Physics2D::Raycast(origin, {s * side, c}, RayLength, mask);
}

void Hunter::AdvanceSweep() {
  angle += AngleStep;
  if (angle < deltaAngle + SweepEnd - Slack) return;
  // The new start uses deltaAngle before it is stepped. From 108° with no offset, the step gives
  // 117°, past 112.5°, so angle returns to 72° and deltaAngle becomes 2° for the next wrap.
  angle = deltaAngle + SweepStart;
  deltaAngle += OffsetStep;
  if (deltaAngle >= OffsetLimit - Slack) deltaAngle = 0;
}

bool Hunter::HasTag(qm::GameObject* go, std::initializer_list<const char*> tags) {
  if (!go) return false;
  for (const char* t : tags)
    if (go->tag == t) return true;
  return false;
}

}  // namespace quill
