/*
 * Animates a panel's scale and opacity, one tween at a time. Play() selects the tween and shows
 * its first pose, Update() advances it on unscaled time, and Finish() applies the last pose and
 * runs the callbacks. Pose() derives each scale from restScale, captured in Awake(), so repeated
 * tweens don't accumulate drift.
 */
#include "engine/ui/PanelTween.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/CanvasGroup.h"

namespace qm {

QM_FIELDS(PanelTween, openDuration, closeDuration, popDuration, fadeDuration, openFromScale, popScale, playOpenOnEnable,
          deactivateOnClose, onOpened, onClosed)
QM_METHODS(PanelTween, Open, Close, Pop, FadeIn, FadeOut, Finish)

namespace {
// Starts at 0 and ends at 1 but rises above 1 on the way: t = 0.5 gives about 1.09, which makes
// the opening overshoot.
float EaseOutBack(float t) {
  const float c1 = 1.70158f, c3 = c1 + 1;
  float u = t - 1;
  return 1 + c3 * u * u * u + c1 * u * u;
}
float EaseOutQuad(float t) { return 1 - (1 - t) * (1 - t); }
float EaseInQuad(float t) { return t * t; }

// Must keep the order of Kind, because Play() and playing() convert between index and enum value.
const std::string kNames[] = {"", "open", "close", "pop", "fadeIn", "fadeOut"};
}  // namespace

void PanelTween::Awake() {
  restScale = transform->localScale;
  group = GetComponent<CanvasGroup>();
  if (!group) group = gameObject->AddComponent<CanvasGroup>();
}

void PanelTween::OnEnable() {
  if (playOpenOnEnable) Play("open");
}

const std::string& PanelTween::playing() const { return kNames[static_cast<int>(kind)]; }

bool PanelTween::Play(const std::string& name, std::function<void()> callback) {
  Kind k = Kind::None;
  for (int i = 1; i < 6; ++i)
    if (kNames[i] == name) k = static_cast<Kind>(i);
  if (k == Kind::None) {
    Log::Warn("'" + gameObject->name + "': no panel tween named '" + name + "' (open, close, pop, fadeIn, fadeOut)");
    return false;
  }
  if (!group) Awake();  // played before the panel first woke
  kind = k;
  elapsed = 0;
  done = std::move(callback);
  // Starting any tween other than close turns the controls back on, even when it interrupts a
  // close.
  group->interactable = kind != Kind::Close;
  // Applied at once, so the starting pose doesn't wait for the next Update().
  Pose(0);
  return true;
}

float PanelTween::Duration() const {
  switch (kind) {
    case Kind::Open: return openDuration;
    case Kind::Close: return closeDuration;
    case Kind::Pop: return popDuration;
    case Kind::FadeIn:
    case Kind::FadeOut: return fadeDuration;
    case Kind::None: break;
  }
  return 0;
}

void PanelTween::Pose(float t) {
  auto scaled = [&](float s) { return Vec3{restScale.x * s, restScale.y * s, restScale.z}; };
  switch (kind) {
    case Kind::Open:
      transform->localScale = scaled(openFromScale + (1 - openFromScale) * EaseOutBack(t));
      group->alpha = EaseOutQuad(t);
      break;
    case Kind::Close:
      transform->localScale = scaled(1 + (openFromScale - 1) * EaseInQuad(t));
      group->alpha = 1 - EaseInQuad(t);
      break;
    // The sine is 0 at both ends and 1 halfway, so the scale peaks at popScale and returns to
    // rest.
    case Kind::Pop: transform->localScale = scaled(1 + (popScale - 1) * std::sin(Mathf::PI * t)); break;
    case Kind::FadeIn: group->alpha = EaseOutQuad(t); break;
    case Kind::FadeOut: group->alpha = 1 - EaseInQuad(t); break;
    case Kind::None: break;
  }
}

void PanelTween::Update() {
  if (kind == Kind::None) return;
  elapsed += Time::unscaledDeltaTime;
  float d = Duration();
  // A duration of zero or less skips the division and finishes on the first Update().
  if (d > 0 && elapsed < d) return Pose(elapsed / d);
  Finish();
}

void PanelTween::Finish() {
  if (kind == Kind::None) return;
  Kind finished = kind;
  Pose(1);
  // Cleared before any callback runs, so a Play() made inside one sets a kind and callback that
  // aren't wiped here.
  kind = Kind::None;
  auto callback = std::move(done);
  done = nullptr;
  if (finished == Kind::Close) group->interactable = true;
  if (callback) callback();
  if (finished == Kind::Open) onOpened.Invoke();
  if (finished == Kind::Close) {
    onClosed.Invoke();
    // Back to rest, so the next opening starts from the authored pose.
    transform->localScale = restScale;
    group->alpha = 1;
    if (deactivateOnClose) gameObject->SetActive(false);
  }
}

}  // namespace qm
