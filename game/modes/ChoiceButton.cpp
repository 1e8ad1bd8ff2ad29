/*
 * Turns a press and release on one riddle button into a single answer for its manager. A press
 * sets isOver, dragging works it out again against the button's own collider, and the release
 * passes id on if the finger is still there and the button is active.
 */
#include "game/modes/ChoiceButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "game/modes/ChoiceManager.h"

namespace quill {
QM_FIELDS(ChoiceButton, id)

void ChoiceButton::Awake() { _transform = transform; }

void ChoiceButton::Start() {
  if (!choiceManager) choiceManager = GetComponentInParent<ChoiceManager>();
}

// Breathes with the riddle's pulse while it may be tapped.
void ChoiceButton::Update() {
  if (!isActive || !choiceManager) return;
  // A sine between -1 and 1 keeps the scale between 0.96 and 1.04.
  const float s = 1 + choiceManager->GetSin() / 25;
  _transform->localScale = {s, s, _transform->localScale.z};
}

bool ChoiceButton::IsUnder(qm::Vec2 world) const {
  auto* c = GetComponent<qm::Collider2D>();
  return c && c->enabled() && c->OverlapPoint(world);
}

void ChoiceButton::OnPointerDown(const qm::PointerEventData&) { isOver = true; }

void ChoiceButton::OnDrag(const qm::PointerEventData& e) { isOver = IsUnder(qm::Vec2(e.worldPosition)); }

void ChoiceButton::OnPointerUp(const qm::PointerEventData& e) {
  isOver = isOver && IsUnder(qm::Vec2(e.worldPosition));
  if (!isOver || !isActive || !choiceManager) {
    isOver = false;
    return;
  }
  isOver = false;
  choiceManager->HideButton();
  // This also clears isActive, which stops Update from writing the pulse over the shrink
  // HideButton started.
  choiceManager->SelectChoice(id);
}

}  // namespace quill
