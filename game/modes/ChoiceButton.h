#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace quill {

class ChoiceManager;

// One answer of a riddle. A tap counts when the finger is lifted over the button it went down
// on, and only while the buttons are asking.
class ChoiceButton : public qm::Component {
 public:
  int id = 0;  // the answer: 0 or 1, whichever side the button ends up on
  qm::ObjectRef<ChoiceManager> choiceManager;
  bool isActive = false;
  qm::Transform* _transform = nullptr;
  bool isOver = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnPointerDown(const qm::PointerEventData& e) override;
  void OnDrag(const qm::PointerEventData& e) override;
  void OnPointerUp(const qm::PointerEventData& e) override;

 private:
  bool IsUnder(qm::Vec2 world) const;
};

}  // namespace quill
