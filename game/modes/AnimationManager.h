#pragma once
#include <vector>

#include "engine/anim/ClipEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/modes/IAnimController.h"

namespace quill {

// Beside a riddle scene's animator: turns the events its clips fire into the characters'
// skeleton animations, sounds, camera shakes and the call for the answer buttons.
//   SetAnimation / AddAnimation: int = character (in hierarchy order), string = animation,
//                                float = 1 to loop
//   PlaySFX: object = the sound's asset path, float = volume
//   ShowButton: the riddle's buttons pop up
//   Shake: float = seconds, int = power in hundredths
class AnimationManager : public qm::Component, public qm::ClipEventReceiver {
 public:
  // The characters' controllers, held by their components so that one destroyed is skipped.
  std::vector<qm::ObjectRef<qm::Component>> ctrs;

  void Awake() override;
  void OnClipEvent(const qm::ClipEvent& e) override;

  void SetAnimation(const qm::ClipEvent& e);
  void AddAnimation(const qm::ClipEvent& e);
  void PlaySFX(const qm::ClipEvent& e);
  void ShowButton();
  void Shake(const qm::ClipEvent& e);

 private:
  IAnimController* Controller(int index) const;
};

}  // namespace quill
