#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/flow/Notification.h"

namespace quill {

// A coin counter on screen (the home screen's, the HUD's, the win screen's): shows the balance
// as soon as it starts and every change after, and its coin pops when the balance changes in
// view. A persistent counter stays on screen whatever its screen asks.
class CoinPanel : public qm::Component {
 public:
  qm::ObjectRef<qm::Text> coinText;
  qm::ObjectRef<qm::Transform> coinTransform;  // the coin icon that pops
  bool isPersistant = true;

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Show();
  void Hide();
  // The balance as the coin manager announces it.
  void UpdateCoin(const std::string& balance);

 private:
  qm::Routine DoPop();
  void SetIconScale(float s);
  Notification<std::string>::Id listener = 0;
  qm::Coroutine pop;
};

}  // namespace quill
