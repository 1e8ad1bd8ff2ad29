/*
 * Loops a swipe gesture from a single clock. Update advances and wraps the clock, and Place
 * derives both position and alpha from it, so no drift builds up over the cycles. Positions are
 * offsets from the one Awake records.
 */
#include "game/modes/SwipeHint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"

namespace quill {
QM_FIELDS(SwipeHint, sr, offset, duration, pause)

void SwipeHint::Awake() {
  start = transform->localPosition;
  if (!sr) sr = gameObject->GetComponent<qm::SpriteRenderer>();
}

void SwipeHint::OnEnable() {
  clock = 0;
  Place(0);
}

void SwipeHint::Update() {
  // The defaults give 0.2 + 0.8 + 0.2 + 0.6 = 1.8 s; fmod keeps the remainder, so 1.81 carries on
  // at 0.01.
  const float cycle = FadeTime + duration + FadeTime + pause;
  clock = std::fmod(clock + qm::Time::deltaTime, cycle);
  Place(clock);
}

// One cycle: fade in at the start, swipe with an ease in and out, fade out at the end, rest.
void SwipeHint::Place(float t) {
  // The clamp holds the hand at the start while it fades in and at the end while it fades out. The
  // 0.01 floor avoids dividing by a zero duration.
  const float moveT = std::clamp((t - FadeTime) / std::max(duration, 0.01f), 0.0f, 1.0f);
  // Slow at both ends: a quarter of the time covers about 0.16 of the way, half the time covers
  // half.
  const float eased = moveT * moveT * (3 - 2 * moveT);
  transform->localPosition = {start.x + offset.x * eased, start.y + offset.y * eased, start.z};
  float alpha = 0;
  if (t < FadeTime)
    alpha = t / FadeTime;
  else if (t < FadeTime + duration)
    alpha = 1;
  else if (t < FadeTime + duration + FadeTime)
    alpha = 1 - (t - FadeTime - duration) / FadeTime;
  if (qm::SpriteRenderer* r = sr.get()) r->color.a = alpha;
}

}  // namespace quill
