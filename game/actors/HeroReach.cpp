/*
 * Judges the hero's close surroundings from collider bounds and physics queries. GoalBeside
 * collects what overlaps a slightly widened body box and lets IsClearBetween reject goals behind
 * stone or pins, while IsWallAhead checks only the part of the body's side above a given hop
 * height.
 */
#include "game/actors/HeroReach.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace quill {

namespace {
bool IsGoal(const std::string& tag) {
  return tag == "Chest" || tag == "BombChest" || tag == "Princess" || tag == "Cage";
}
}  // namespace

bool HeroReach::IsStoneOrPin(const qm::Collider2D* c) {
  return !c->isTrigger && (c->gameObject->CompareTag("Ground") || c->gameObject->CompareTag("Pin"));
}

bool HeroReach::IsClearBetween(qm::Vec2 from, const qm::Collider2D* goal) {
  const qm::Bounds2D g = goal->bounds();
  // Clamping gives the goal's nearest point: from (0, 0) to a box spanning x 1 to 2 and y -1 to 1
  // it is (1, 0). A start inside the box gives length 0, which must return before the division
  // below.
  const qm::Vec2 to{std::clamp(from.x, g.min.x, g.max.x), std::clamp(from.y, g.min.y, g.max.y)};
  const float length = qm::Vec2::Distance(from, to);
  if (length <= 0) return true;
  for (const qm::RaycastHit2D& hit : qm::Physics2D::RaycastAll(from, (to - from) / length, length)) {
    if (hit.collider == goal) return true;
    if (IsStoneOrPin(hit.collider)) return false;
  }
  return true;
}

qm::Collider2D* HeroReach::GoalBeside(const qm::Collider2D* body) {
  if (!body) return nullptr;
  const qm::Bounds2D b = body->bounds();
  // Beside and below only: a goal resting above the hero's head is on something else.
  const qm::Vec2 min{b.min.x - GoalGap, b.min.y - GoalGap}, max{b.max.x + GoalGap, b.max.y};
  for (qm::Collider2D* c : qm::Physics2D::OverlapBoxAll((min + max) * 0.5f, max - min, 0))
    if (c != body && !c->isTrigger && IsGoal(c->gameObject->tag) && IsClearBetween(b.center(), c)) return c;
  return nullptr;
}

bool HeroReach::IsWallAhead(const qm::Collider2D* body, int side, float height) {
  if (!body) return false;
  const qm::Bounds2D b = body->bounds();
  const float bottom = b.min.y + height;
  // A hop at least as high as the body leaves no side to test.
  if (bottom >= b.max.y) return false;
  const float x = side > 0 ? b.max.x + WallGap * 0.5f : b.min.x - WallGap * 0.5f;
  for (qm::Collider2D* c : qm::Physics2D::OverlapBoxAll({x, (bottom + b.max.y) * 0.5f}, {WallGap, b.max.y - bottom}, 0))
    if (c != body && IsStoneOrPin(c)) return true;
  return false;
}

float HeroReach::HopHeight(float impulse, float mass, float gravityScale) {
  const float g = qm::Physics2D::gravity().Magnitude() * gravityScale;
  if (mass <= 0 || g <= 0) return 0;
  const float speed = impulse / mass;
  // Rise is v²/2g: impulse 6 on mass 2 gives speed 3, and with g = 10 a height of 0.45.
  return speed * speed / (2 * g);
}

}  // namespace quill
