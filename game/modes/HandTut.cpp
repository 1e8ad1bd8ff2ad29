/*
 * Shows and hides the hint hand and animates its tap. Start publishes Instance and hides the
 * object at once, so it stays unseen until SetUp places it.
 */
#include "game/modes/HandTut.h"

#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

namespace quill {
QM_FIELDS(HandTut, hand, tapPeriod, tapDepth)

void HandTut::Start() {
  Instance = this;
  Hide();
}

void HandTut::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void HandTut::SetUp(qm::Vec3 pos) {
  transform->localPosition = pos;
  phase = 0;
  gameObject->SetActive(true);
}

void HandTut::Hide() { gameObject->SetActive(false); }

// Real time: the hint may be shown while the game stands paused under a panel.
void HandTut::Update() {
  if (!hand || tapPeriod <= 0) return;
  phase = std::fmod(phase + qm::Time::unscaledDeltaTime / tapPeriod, 1.0f);
  // Phase 0 gives lift 0, the touch, with the hand at 0.94 scale; phase 0.5 gives lift 1, drawn
  // back by the full tapDepth at scale 1.
  const float lift = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * phase);
  hand->localPosition = {0, -tapDepth * lift, hand->localPosition.z};
  const float squash = 1 - 0.06f * (1 - lift);
  hand->localScale = {squash, squash, 1};
}

}  // namespace quill
