#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/ActionList.h"
#include "game/flow/Notification.h"
#include "engine/ui/Text.h"

namespace quill {

// A lives counter on screen: the count, a badge while lives are missing, and the countdown to
// the next life while the icon is enabled.
class HeartIcon : public qm::Component {
 public:
  qm::ObjectRef<qm::Text> amountText;
  qm::ObjectRef<qm::Text> timeText;
  qm::ObjectRef<qm::GameObject> timePanel;
  qm::ObjectRef<qm::GameObject> moreIcon;
  qm::ActionList onClick;
  bool isActive = false;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnPointerUp(const qm::PointerEventData&) override { Tap(); }
  void Tap();

  void Refresh();
  void ShowCount(int hearts);
  void ShowTime(double span);

 private:
  Notification<int>::Id countListener = 0;
  Notification<double>::Id timeListener = 0;
};

}  // namespace quill
