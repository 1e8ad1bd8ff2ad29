/*
 * Patrols and watches while armed, then fires one volley from a coroutine. Start fixes the
 * watching direction and copies the waypoint positions; Update moves the bow before testing its
 * sight. ResetArrow is what arms it again.
 */
#include "game/objects/ArrowTrap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "game/fx/SoundManager.h"
#include "game/modes/RockSpawner.h"
#include "game/objects/Arrow.h"
#include "game/objects/TrapSight.h"

namespace quill {
QM_FIELDS(ArrowTrap, mask, offset, clip, waypoint, speed)

void ArrowTrap::Start() {
  _transform = transform;
  position = transform->localPosition;
  vec = transform->right();
  if (waypoint)
    for (int i = 0; i < waypoint->childCount(); ++i) wps.push_back(waypoint->GetChild(i)->localPosition);
}

void ArrowTrap::Update() {
  if (!isActive) return;
  if (wps.size() >= 2) {
    position = _transform->localPosition;
    // The parity of count picks the goal, so waypoints after the second are not visited.
    const qm::Vec3 goal = wps[static_cast<size_t>(count % 2)];
    const qm::Vec3 to = goal - position;
    const float left = qm::Vec2(to).Magnitude();
    if (left < 0.1f)
      ++count;
    else
      _transform->localPosition = position + qm::Vec3(qm::Vec2(to) * (speed / left));
  }
  // The bow looks from where it stands now, along the way it faced at start.
  if (TrapSight::Watch(qm::Vec2(transform->position()), vec, offset, mask, {"Hero", "Princess", "Spider", "Goblin", "Niffle"})) {
    // Cleared before the volley starts, so the next frame cannot start another; this also halts
    // the patrol.
    isActive = false;
    StartCoroutine(DoVolley());
  }
}

void ArrowTrap::ResetArrow() {
  isActive = true;
  if (gameObject->childCount() > 0) gameObject->GetChild(0)->SetActive(true);
}

qm::Routine ArrowTrap::DoVolley() {
  co_await qm::WaitForSeconds(0.2f);
  // Child 0 is the nocked arrow, hidden as the shot leaves and shown again by ResetArrow.
  if (gameObject->childCount() > 0) gameObject->GetChild(0)->SetActive(false);
  if (SoundManager::Instance) SoundManager::Instance->PlaySFX(clip, 1);
  RockSpawner* pool = RockSpawner::Instance;
  if (!pool) co_return;
  const qm::Vec2 right = transform->right(), up = transform->up();
  const qm::Vec2 from = qm::Vec2(transform->position()) + right * Ahead;
  // For a bow at the origin facing right, the arrows start at x 0.3 and y 0, 0.186 and -0.186.
  for (float across : {0.0f, Spread, -Spread}) {
    qm::GameObject* go = pool->Get(ArrowKind);
    Arrow* arrow = go ? go->GetComponent<Arrow>() : nullptr;
    if (!arrow) continue;
    const qm::Vec2 at = from + up * across;
    arrow->ShootAngle({at.x, at.y, transform->position().z}, right, right * Impulse);
  }
}

}  // namespace quill
