#pragma once
#include "game/ui/Panel.h"

namespace quill {

// Shown when a rewarded advert is asked for while offline. Pins stay put while it is up.
class UINoInternetPanel : public Panel {
 public:
  static inline UINoInternetPanel* instance = nullptr;

  void PostInit() override { instance = this; }
  // A panel that was never shown never wakes, so it lets go in its destructor.
  ~UINoInternetPanel() override {
    if (instance == this) instance = nullptr;
  }
  void SetUp();
  void Deactive() override;
};

}  // namespace quill
