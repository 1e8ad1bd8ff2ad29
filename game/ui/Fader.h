#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace qm {
class CanvasGroup;
class Image;
class Transform;
}  // namespace qm

namespace quill {

// The screen fader between rounds: a full-screen card that fades in and out along half a sine
// wave. For a moment at the top (`isFull`) the screen is fully covered, which is when rounds are
// swapped. The card sits on the canvas above the HUD, so nothing is drawn over it, and it is a
// picture with a turning spinner rather than a flat colour, so the covered moment never reads
// as a blank or frozen screen.
class Fader : public qm::Component {
 public:
  static inline Fader* Instance = nullptr;
  qm::ObjectRef<qm::Image> sr;            // the card's picture
  qm::ObjectRef<qm::CanvasGroup> group;   // the card's opacity, its spinner included
  qm::ObjectRef<qm::Transform> emblem;    // turns every frame the card shows
  float emblemSpeed = 300;                // degrees per second, clockwise
  bool isFading = false;
  bool isFull = false;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void Fade();
  float Opacity() const;

 private:
  qm::Routine DoFade();
  void SetOpacity(float a);
};

}  // namespace quill
