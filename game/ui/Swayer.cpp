#include "game/ui/Swayer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace quill {
QM_FIELDS(Swayer, angle, bob, pulse, period, phase)

void Swayer::Awake() {
  restRotation = transform->localRotation;
  restScale = transform->localScale;
  if (auto* rt = gameObject->GetComponent<qm::RectTransform>()) restPosition = rt->anchoredPosition;
}

void Swayer::Update() {
  if (period <= 0) return;
  time = std::fmod(time + qm::Time::unscaledDeltaTime, period);
  const float turn = 2 * qm::Mathf::PI * (time / period + phase);
  const float s = std::sin(turn);
  transform->localRotation = restRotation + angle * s;
  // The bob and the breath lag the tilt by a quarter, which reads as weight rather than a
  // metronome.
  const float c = std::cos(turn);
  if (bob != 0)
    if (auto* rt = gameObject->GetComponent<qm::RectTransform>()) rt->anchoredPosition = restPosition + qm::Vec2(0, bob * c);
  const float k = 1 + pulse * c;
  transform->localScale = {restScale.x * k, restScale.y * k, restScale.z};
}

}  // namespace quill
