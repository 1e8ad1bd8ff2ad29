#pragma once
#include "engine/anim/ClipEventReceiver.h"
#include "engine/core/Component.h"

namespace quill {

// Beside a riddle scene's animator: its outcome clips report the answer's verdict with the
// events SceneDone (the round is won) and SceneDoneLose (it is lost).
class TestSceneCorrect : public qm::Component, public qm::ClipEventReceiver {
 public:
  void OnClipEvent(const qm::ClipEvent& e) override;
  void SceneDone();
  void SceneDoneLose();
};

}  // namespace quill
