/*
 * Turns each press into a search for an unfound spot and counts the pairs found. Start sets the
 * goal from the spots under the parent, and the selected map is asked to check once the count
 * reaches it.
 */
#include "game/input/OddOneHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Reflect.h"
#include "game/actors/LevelContext.h"
#include "game/flow/LevelMap.h"
#include "game/input/OddPoint.h"
#include "game/input/TouchHandler.h"

namespace quill {
QM_FIELDS(OddOneHandler)

void OddOneHandler::Start() {
  qm::Transform* parent = transform->parent();
  qm::GameObject* root = parent ? parent->gameObject : gameObject;
  // Both spots of a pair are counted, so ten spots make five pairs.
  totalPoint = static_cast<int>(root->GetComponentsInChildren<OddPoint>(true).size()) / 2;
}

void OddOneHandler::Update() {
  if (!qm::Input::GetMouseButtonDown(0)) return;
  const qm::Vec3 p = TouchHandler::GetMousePosition();
  Select({p.x, p.y});
}

void OddOneHandler::Select(qm::Vec2 at) {
  // The first spot under the finger: a picture's own collider must not hide the spot on it.
  OddPoint* point = nullptr;
  for (qm::Collider2D* c : qm::Physics2D::OverlapBoxAll(at, {Reach, Reach}, 0))
    if ((point = c->gameObject->GetComponent<OddPoint>())) break;
  // OnSelect marks both spots, so a tap on a found spot's partner stops here and no pair counts
  // twice.
  if (!point || point->isSelected) return;
  ++current;
  point->OnSelect();
  if (current == totalPoint)
    if (LevelMap* map = LevelContext::SelectedMap()) map->Check();
}

}  // namespace quill
