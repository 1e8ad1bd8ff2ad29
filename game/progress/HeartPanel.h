#pragma once
#include <string>

#include "engine/core/Object.h"
#include "game/flow/Notification.h"
#include "game/ui/Panel.h"

namespace quill {

// The pop-up shown when the player wants to play without lives: the offer of a life for a
// rewarded advert, or a note that lives are full.
class HeartPanel : public Panel {
 public:
  static inline HeartPanel* Instance = nullptr;
  qm::ObjectRef<qm::GameObject> fullObj;
  qm::ObjectRef<qm::GameObject> normalObj;
  std::string outOfHeartSFX;

  void PostInit() override { Instance = this; }
  void OnDestroy() override;
  void SetUp();
  // The advert button.
  void GetHeart();
  void Deactive() override;

 private:
  void OnCountChanged(int hearts);
  qm::Routine DoThankYou();
  Notification<int>::Id countListener = 0;
};

}  // namespace quill
