/*
 * Drives the hero from Update in a fixed order: react to a goal beside it, vary the idle, walk to
 * waypoints or a point, track falls, then pursue a goal or look for one, and sample the position
 * last. Sight and Follow set foundGold, goldTransform and vel, which Pursue then applies until the
 * goal is dropped. WalkWaypoints and Pursue share jumpTimer and the sampled lastPos, from which
 * IsStuck tells whether a hop is due.
 */
#include "game/actors/Hero.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/actors/HeroReach.h"
#include "game/actors/SightRays.h"

// How the hero walks, looks for its goal and runs to it; its reactions are in Hero.cpp.
namespace quill {

namespace {
constexpr float IdleSpeed = 0.2f;
constexpr float WalkSpeed = 0.7f;
constexpr float WaypointReach = 0.4f, PointReach = 1.1f;
constexpr float FallSpeed = -6.0f, LandedSpeed = -0.5f;
constexpr float LavaWallReach = 0.8f;
// At WalkSpeed this is under 3 ms of travel, so a hero that is really walking gets past it soon
// after a sample.
constexpr float StuckDistance = 0.002f;
constexpr float PursuitHop = 6, WalkHop = 1;
}  // namespace

void Hero::Follow(Character* p) {
  if (!p) return;
  foundGold = true;
  goldTransform = p->gameObject;
  qm::Vec2 eyes = qm::Vec2(BodyPosition()) + headPos;
  // Keeps just the x part of the unit direction, so a goal at (3, 4) from the eyes gives a speed
  // of 0.6 and one level with them gives 1. Pursue reuses this value without aiming again.
  vel = {(qm::Vec2(p->transform->position()) - eyes).Normalized().x, 0};
  jumpTimer = 1;
  SetFacing(transform, vel.x > 0);
  SetAnim("run" + SwordSuffix(), true);
}

void Hero::FollowPoint() {
  // A repeated call must not restart a walk under way, or count would go back to the first point.
  if (followPoint) return;
  if (waypoint) {
    points.clear();
    for (int i = 0; i < waypoint->childCount(); ++i) points.push_back(waypoint->GetChild(i)->localPosition);
    count = 0;
  }
  // A walk to a point turns and runs on its first frame just as a waypoint leg does.
  first = true;
  followPoint = true;
}

// Replaces the target even in mid-walk, unlike FollowPoint. Update prefers the waypoint branch, so
// toPos steers the walk only while waypoint is unset.
void Hero::GoToChest(qm::Vec2 point) {
  toPos = point;
  first = true;
  followPoint = true;
}

bool Hero::IsStuck() const {
  // No physics step has run since the sample, so an unchanged position proves nothing yet.
  if (qm::Time::fixedTime == lastPosFixedTime) return false;
  return qm::Vec2::Distance(BodyPosition(), lastPos) < StuckDistance;
}

void Hero::Update() {
  if (totalCoin > WinCoins || isDead || !isActive || !rb) return;
  if (ReachGoalBeside()) return;
  IdleVariation();
  if (followPoint) {
    if (waypoint)
      WalkWaypoints();
    else
      WalkToPoint();
  }
  if (!Falling()) {
    if (foundGold) {
      Next next = Pursue();
      if (next == Next::EndFrame) return;
    } else if (canFoundGold) {
      LookAround();
    }
  }
  SamplePosition();
}

void Hero::IdleVariation() {
  if (rb->velocity().Magnitude() >= IdleSpeed) return;
  if (idle > 0) {
    idle -= qm::Time::deltaTime;
    return;
  }
  std::string current = CurrentAnimation();
  if (current == "idle" || current == "thinking" || current == "idle_coin") {
    float r = qm::Random::value();
    SetAnim(r > 0.5f ? "idle_coin" : "thinking", true);
  }
  // The clock restarts whatever animation was playing, so the next check waits for about 2 more
  // seconds of standing still.
  idle = 2;
}

void Hero::WalkWaypoints() {
  if (idleTimer > 0) {
    idleTimer -= qm::Time::deltaTime;
    return;
  }
  if (count >= static_cast<int>(points.size())) {
    followPoint = false;
    return;
  }
  // The points are the children's places under the waypoint parent, wherever it stands.
  qm::Vec3 p = waypoint->TransformPoint(points[static_cast<size_t>(count)]);
  qm::Vec2 body = rb->position();
  if (qm::Vec2::Distance(body, p) < WaypointReach) {
    // Reaching the last point ends the walk here: with 3 points, count goes from 2 to 3 and
    // followPoint drops, while the halt and idle below still happen.
    if (++count >= static_cast<int>(points.size())) followPoint = false;
    Halt();
    SetAnim("idle" + SwordSuffix(), true);
    idleTimer = 0.3f;
    first = true;
    return;
  }
  if (first) {
    first = false;
    Face(p, true);
    SetAnim(RunAnimation(), true);
  }
  // The clock also runs down while the hero walks freely, so one that gets stuck later may hop at
  // once. After a try it waits 1 s, even when Hop refused to jump.
  if (jumpTimer <= 0 && IsStuck()) {
    Hop(WalkHop, body.x > p.x ? -1 : 1);
    jumpTimer = 1;
  } else {
    jumpTimer -= qm::Time::deltaTime;
  }
  // Steers x only; the vertical speed is passed through so that gravity and hops keep their
  // effect.
  rb->SetVelocity({body.x > p.x ? -WalkSpeed : WalkSpeed, rb->velocity().y});
}

void Hero::WalkToPoint() {
  qm::Vec2 body = rb->position();
  if (qm::Vec2::Distance(body, toPos) >= PointReach) {
    if (first) {
      first = false;
      Face(toPos, true);
      SetAnim(RunAnimation(), true);
    }
    rb->SetVelocity({body.x > toPos.x ? -WalkSpeed : WalkSpeed, rb->velocity().y});
    return;
  }
  followPoint = false;
  Halt();
  SetAnim("win" + SwordSuffix(), true);
}

// A fall starts below -6 and ends above -0.5, so at -3 the current state simply holds and the
// animation does not flicker. The landing frame still returns true, so Update resumes pursuit or
// looking one frame later.
bool Hero::Falling() {
  float vy = rb->velocity().y;
  bool going = followPoint || goldTransform;
  if (!isFalling && vy < FallSpeed) {
    isFalling = true;
    if (going) SetAnim(RunAnimation(), true);
    return true;
  }
  if (!isFalling) return false;
  if (vy > LandedSpeed) {
    isFalling = false;
    jumpTimer = 1;
    SetAnim(going ? RunAnimation() : "idle" + SwordSuffix(), true);
  }
  return true;
}

// Keeps the run going, then checks what can end it: a lava wall in reach, a dead plant or an
// opened chest. Sample and Continue both let Update go on to SamplePosition; EndFrame skips it.
Hero::Next Hero::Pursue() {
  if (jumpTimer <= 0 && IsStuck()) {
    Hop(PursuitHop, vel.x > 0 ? 1 : -1);
    jumpTimer = 0.5f;
    return Next::Sample;
  }
  rb->SetVelocity({vel.x, rb->velocity().y});
  jumpTimer -= qm::Time::deltaTime;
  if (isCarryingSword && goldTransform && goldTransform->CompareTag("Lavawall") &&
      qm::Vec2::Distance(rb->position(), goldTransform->transform->position()) < LavaWallReach) {
    Halt();
    foundGold = false;
    isActive = false;
    SetAnim("kill_sword2", false);
    QueueAnim("win_sword", true);
    // The routine must get the wall before goldTransform is cleared on the next line.
    StartCoroutine(DoBreakWall(goldTransform));
    goldTransform = nullptr;
    ReportWin();
  }
  // The lure ends with the plant. Clearing the pointer as well makes this run once per plant.
  if (plant && plant->isDead) {
    isHipnotized = false;
    plant = nullptr;
    foundGold = false;
    goldTransform = nullptr;
    followPoint = false;
    SetAnim("idle" + SwordSuffix(), true);
  }
  if (currentChest && currentChest->isOpened) {
    if (currentChest->gameObject->CompareTag("BombChest")) {
      foundGold = false;
      goldTransform = nullptr;
      followPoint = false;
      SetAnim("idle" + SwordSuffix(), true);
    } else {
      isActive = false;
      foundGold = false;
      SadFace();
      goldTransform = nullptr;
    }
    currentChest = nullptr;
    return Next::EndFrame;
  }
  return Next::Continue;
}

void Hero::LookAround() {
  if (timer > 0) {
    timer -= qm::Time::deltaTime;
    return;
  }
  timer = 0;
  // Taken before Advance is handed the angle, so both sides look along the angle this frame began
  // with.
  float s = std::sin(angle), c = std::cos(angle);
  SightRays::Advance(angle, deltaAngle);
  // The right side looks first, so it wins when both sides see something.
  if (!Sight(1, s, c)) Sight(-1, s, c);
}

namespace {
bool IsSightTarget(const std::string& tag, bool isKeyCollected) {
  for (const char* t : {"Chest", "BombChest", "Princess", "Sword", "Lavawall", "Item", "Coin", "Food", "Plant"})
    if (tag == t) return true;
  return tag == "Cage" && isKeyCollected;
}
}  // namespace

bool Hero::Sight(int side, float s, float c) {
  SightRays::Ray ray = SightRays::Cast(qm::Vec2(rb->position()) + headPos, side, s, c, mask);
  // The ray's one hit decides: any other tag counts as seeing nothing, even if a goal lies further
  // along the ray.
  if (!ray.hit || !IsSightTarget(ray.hit.gameObject->tag, isKeyCollected)) return false;
  qm::GameObject* target = ray.hit.gameObject;
  // A Plant with no Character on it or its parents gives no lure and is chased below like an
  // ordinary goal.
  Character* lure = target->CompareTag("Plant") ? target->GetComponentInParent<Character>() : nullptr;
  if (lure) {
    // The plant's lure: it becomes the target the hero runs to, spellbound.
    Follow(lure);
    plant = lure;
    isHipnotized = true;
    PlayClip(hipnoSFX, 0.7f);
    // Has to follow the call to Follow, which sets the plain run animation.
    SetAnim("run_carnivorous", true);
    return true;
  }
  qm::Vec2 origin = ray.origin;
  foundGold = true;
  goldTransform = target;
  vel = {(qm::Vec2(target->transform->position()) - origin).Normalized().x, 0};
  jumpTimer = 1;
  SetFacing(transform, vel.x > 0);
  PlayClip(runSFX, 0.5f);
  SetAnim("run" + SwordSuffix(), true);
  if (target->CompareTag("Chest") || target->CompareTag("BombChest")) currentChest = PrincessOf(target);
  return true;
}

qm::Collider2D* Hero::Body() const {
  // Triggers are passed over because they do not bound the solid body. With no solid collider the
  // result is null, which HeroReach answers with no goal and no wall.
  for (qm::Collider2D* c : gameObject->GetComponents<qm::Collider2D>())
    if (!c->isTrigger) return c;
  return nullptr;
}

// Reached as if touched: loose rocks between the hero and a goal it stands on or beside would
// otherwise leave the round waiting for ever.
bool Hero::ReachGoalBeside() {
  qm::Collider2D* goal = HeroReach::GoalBeside(Body());
  if (!goal) return false;
  React({goal->gameObject, 0, goal->bounds().center()}, nullptr);
  // React may win the round, kill the hero or deactivate it, and Update must then stop. If none of
  // these happened the frame goes on as usual.
  return totalCoin > WinCoins || isDead || !isActive;
}

// A stuck hero hops free of a pebble or a ledge lip; against a wall a hop only lifts it up the
// face while it presses on, so it stays down.
void Hero::Hop(float impulse, int side) {
  if (HeroReach::IsWallAhead(Body(), side, HeroReach::HopHeight(impulse, rb->mass, rb->gravityScale))) return;
  rb->AddForce({0, impulse}, qm::ForceMode2D::Impulse);
}

void Hero::SamplePosition() {
  if (posTimer > 0) {
    posTimer -= qm::Time::deltaTime;
    return;
  }
  // Position and physics time are stored as a pair, because IsStuck compares against lastPos only
  // once fixedTime has moved on.
  lastPos = BodyPosition();
  lastPosFixedTime = qm::Time::fixedTime;
  posTimer = 0.2f;
}

}  // namespace quill
