/*
 * Mirrors the state of HeartManager in text and badges. Refresh pulls the current values when the
 * icon starts or is enabled, and two listeners push later changes.
 */
#include "game/progress/HeartIcon.h"

#include "engine/reflect/Reflect.h"
#include "game/progress/HeartManager.h"

namespace quill {
QM_FIELDS(HeartIcon, amountText, timeText, timePanel, moreIcon, onClick)
QM_METHODS(HeartIcon, Tap)

void HeartIcon::Start() {
  // The lambdas capture this, so the ids are kept for OnDestroy; a listener left behind would call
  // into a destroyed icon.
  countListener = HeartManager::onUpdate.Add([this](int hearts) { ShowCount(hearts); });
  timeListener = HeartManager::onUpdateTime.Add([this](double span) { ShowTime(span); });
  Refresh();
}

void HeartIcon::OnDestroy() {
  HeartManager::onUpdate.Remove(countListener);
  HeartManager::onUpdateTime.Remove(timeListener);
}

void HeartIcon::OnEnable() {
  isActive = true;
  Refresh();
}

// An icon enabled before the manager has started catches up when it starts itself.
void HeartIcon::Refresh() {
  HeartManager* hearts = HeartManager::Instance;
  if (!hearts) return;
  ShowCount(hearts->GetHeart());
  if (timeText) timeText->text.clear();
  ShowTime(hearts->GetTimeLeft());
}

// The listeners stay registered, so a disabled icon still updates its count and skips only the
// countdown.
void HeartIcon::OnDisable() { isActive = false; }

void HeartIcon::Tap() { onClick.Invoke(); }

void HeartIcon::ShowCount(int hearts) {
  if (amountText) amountText->text = std::to_string(hearts);
  if (moreIcon) moreIcon->SetActive(hearts < HeartManager::MAX_HEART);
}

void HeartIcon::ShowTime(double span) {
  if (!isActive || !timeText) return;
  // A missing manager counts as full, which hides the countdown.
  const bool isFull = !HeartManager::Instance || HeartManager::Instance->GetHeart() >= HeartManager::MAX_HEART;
  if (isFull) {
    timeText->text.clear();
    if (timePanel) timePanel->SetActive(false);
    return;
  }
  if (timePanel) timePanel->SetActive(true);
  timeText->text = HeartManager::FormatSpan(span);
}

}  // namespace quill
