/*
 * Fades a card in and out over the screen. Fade starts one DoFade routine, which drives the
 * opacity frame by frame and raises isFull while the card is opaque; Update turns the emblem
 * meanwhile.
 */
#include "game/ui/Fader.h"

#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace quill {
QM_FIELDS(Fader, sr, group, emblem, emblemSpeed)

void Fader::Awake() {
  if (!Instance) Instance = this;
  SetOpacity(0);
  if (sr) sr->gameObject->SetActive(false);
}

void Fader::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void Fader::SetOpacity(float a) {
  if (group) group->alpha = a;
}

float Fader::Opacity() const { return group ? group->alpha : 0.0f; }

// Real time, so that the card keeps turning through an advert's pause.
void Fader::Update() {
  if (isFading && emblem) emblem->localRotation = std::fmod(emblem->localRotation - emblemSpeed * qm::Time::unscaledDeltaTime, 360.0f);
}

void Fader::Fade() {
  // A call during a fade is dropped, so two routines never fight over the opacity.
  if (isFading) return;
  isFading = true;
  if (sr) sr->gameObject->SetActive(true);
  StartCoroutine(DoFade());
}

qm::Routine Fader::DoFade() {
  constexpr float step = std::numbers::pi_v<float> / 25;
  float angle = 0;
  // Steps of 7.2 degrees give 13 rising frames, 0 to 86.4; the angle leaves at 93.6, where the
  // falling half picks it up.
  while (angle < std::numbers::pi_v<float> / 2) {
    SetOpacity(std::sin(angle));
    angle += step;
    co_await qm::NextFrame();
  }
  SetOpacity(1);
  isFull = true;
  co_await qm::WaitForSeconds(0.1f);
  isFull = false;
  while (angle < std::numbers::pi_v<float>) {
    SetOpacity(std::sin(angle));
    angle += step;
    co_await qm::NextFrame();
  }
  SetOpacity(0);
  isFading = false;
  if (sr) sr->gameObject->SetActive(false);
}

}  // namespace quill
