#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/flow/Notification.h"
#include "engine/ui/Text.h"

namespace quill {

// A coin counter on screen: shows the balance as soon as it starts and every change after.
class CoinPanel : public qm::Component {
 public:
  qm::ObjectRef<qm::Text> coinText;

  void Start() override;
  void OnDestroy() override;
  void Show(const std::string& balance) {
    if (coinText) coinText->text = balance;
  }

 private:
  Notification<std::string>::Id listener = 0;
};

}  // namespace quill
