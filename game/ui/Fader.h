#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

namespace quill {

// The screen fader: a full-screen sprite that fades in and out along half a sine wave. For a
// moment at the top (`isFull`) the screen is fully covered, which is when rounds are swapped.
class Fader : public qm::Component {
 public:
  static inline Fader* Instance = nullptr;
  qm::ObjectRef<qm::SpriteRenderer> sr;
  bool isFading = false;
  bool isFull = false;

  void Awake() override;
  void OnDestroy() override;
  void Fade();

 private:
  qm::Routine DoFade();
  void SetOpacity(float a);
};

}  // namespace quill
