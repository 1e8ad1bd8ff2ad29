#pragma once
#include "engine/core/Component.h"

namespace quill {

// The space kept for the banner advert; hidden together with the banner.
class AdPanel : public qm::Component {
 public:
  static inline AdPanel* Instance = nullptr;
  void Start() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void Hide() { gameObject->SetActive(false); }
};

}  // namespace quill
