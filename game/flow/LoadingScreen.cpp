/*
 * Animates the loading picture from two static values, SpinAngle and LogoClock, so another
 * instance continues from the pose the last one reached. OnEnable restarts the label's dots and
 * draws a first pose with zero elapsed time, and Update then advances everything by the frame's
 * unscaled time. Widgets that are not set are skipped.
 */
#include "game/flow/LoadingScreen.h"

#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localization.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace quill {
QM_FIELDS(LoadingScreen, group, spinner, bar, label, logo, quill, loadingKey, spinSpeed)

namespace {
const char* const kDots[] = {"", ".", "..", "...", "..", "."};
constexpr int kDotSteps = 6;
// The logo skeleton's "logo_idle": a 2 s cycle, the badge rising 0.06 world units (13 canvas
// units on the loading camera) and the quill swaying 6 degrees either way.
constexpr float kSwayPeriod = 2.0f;
constexpr float kBadgeRise = 13.0f;
constexpr float kQuillSway = 6.0f;
}  // namespace

std::string LoadingScreen::Label(const std::string& word, float seconds) {
  // At 0.5 s the quotient is 3.33, so step 3 shows three dots; at 0.9 s step 6 wraps to 0 and the
  // dots start over.
  const int step = static_cast<int>(std::floor(seconds / DotTime)) % kDotSteps;
  return word + kDots[step];
}

void LoadingScreen::OnEnable() {
  shown = 0;
  // The rest pose is read on the first enable only. Later the logo may stand displaced by Sway,
  // and reading it again would add that offset to the rest position.
  if (!hasRest) {
    hasRest = true;
    if (logo) logoRest = logo->anchoredPosition;
    if (quill) quillRest = quill->localRotation;
  }
  Spin(0);
  Sway(0);
  if (qm::Text* t = label.get()) t->SetText(Label(qm::Localization::Default().Get(loadingKey), 0));
}

// Real time: a level change may run with the game paused, and the screen must still move.
void LoadingScreen::Update() {
  const float dt = qm::Time::unscaledDeltaTime;
  shown += dt;
  Spin(dt);
  Sway(dt);
  if (qm::Text* t = label.get()) t->SetText(Label(qm::Localization::Default().Get(loadingKey), shown));
}

void LoadingScreen::Spin(float seconds) {
  // Subtracting turns clockwise: at 300 degrees per second a 0.02 s frame moves by -6. The fmod
  // keeps the angle small without a visible jump.
  SpinAngle = std::fmod(SpinAngle - spinSpeed * seconds, 360.0f);
  if (qm::Transform* s = spinner.get()) s->localRotation = SpinAngle;
}

void LoadingScreen::Sway(float seconds) {
  LogoClock = std::fmod(LogoClock + seconds, kSwayPeriod);
  const float phase = LogoClock / kSwayPeriod * 2 * std::numbers::pi_v<float>;
  // The cosine term runs from 0 to 2, so the badge only rises from rest: 0 at the start, 6.5 at
  // 0.5 s, 13 at 1 s, then back down.
  if (qm::RectTransform* l = logo.get()) l->anchoredPosition = logoRest + qm::Vec2{0, kBadgeRise * 0.5f * (1 - std::cos(phase))};
  if (qm::Transform* q = quill.get()) q->localRotation = quillRest + kQuillSway * std::sin(phase);
}

void LoadingScreen::SetAlpha(float alpha) {
  if (qm::CanvasGroup* g = group.get()) g->alpha = alpha;
}

void LoadingScreen::SetBlocking(bool isBlocking) {
  if (qm::CanvasGroup* g = group.get()) g->blocksRaycasts = isBlocking;
}

float LoadingScreen::Alpha() const { return group ? group->alpha : 1.0f; }

void LoadingScreen::SetProgress(float fill) {
  if (qm::Image* b = bar.get()) b->fillAmount = fill;
}

}  // namespace quill
