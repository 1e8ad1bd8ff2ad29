/*
 * Drives the rating prompt. SetUp puts the stars and the rate button in their unrated look,
 * choosing a star through SetStar redraws the row and enables the button, and RateNow closes the
 * prompt and records that it was answered.
 */
#include "game/ui/RatePanel.h"

#include "engine/platform/services/Services.h"
#include "engine/reflect/Reflect.h"
#include "game/progress/CoinManager.h"
#include "game/progress/PrefInfo.h"

namespace quill {
QM_FIELDS_DERIVED(RatePanel, Panel, ratePanel, starImgs, starActiveSprite, starDeactiveSprite, starDeactivesSprite2,
                  rateSprite, rateDeactiveSprite, rateColor, rateDeactiveColor, rateText, rateBtnImg, rateBtn, hand1,
                  hand2, packageId)
QM_METHODS(RatePanel, SetStar, RateNow, Later)

void RatePanel::SetUp() {
  // This call disables the button but leaves its text colour, its picture and the two hands alone,
  // so the lines below reset those.
  SetStar(-1);
  if (CoinManager::Instance) CoinManager::Instance->Hide(0);
  if (ratePanel) ratePanel->SetActive(true);
  if (hand1) hand1->SetActive(true);
  if (hand2) hand2->SetActive(false);
  if (rateText) rateText->color = rateDeactiveColor;
  if (rateBtnImg) rateBtnImg->SetSprite(rateDeactiveSprite.get());
  Show();
}

void RatePanel::SetStar(int n) {
  if (n == -1) {
    if (rateBtn) rateBtn->SetInteractable(false);
  } else {
    if (hand1) hand1->SetActive(false);
    if (hand2) hand2->SetActive(true);
    if (rateBtn) rateBtn->SetInteractable(true);
    if (rateText) rateText->color = rateColor;
    if (rateBtnImg) rateBtnImg->SetSprite(rateSprite.get());
  }
  // Turns the index into a number of stars: 4 becomes 5, the value RateNow looks for, and -1
  // becomes 0.
  currentStar = n + 1;
  const int count = static_cast<int>(starImgs.size());
  for (int i = 0; i < count; ++i) {
    qm::Image* img = starImgs[static_cast<size_t>(i)].get();
    if (!img) continue;
    const bool isLastStar = i == 4;
    // For n = 2, images 0 to 2 are active, image 3 gets the common inactive sprite and image 4 its
    // own.
    img->SetSprite((i <= n ? starActiveSprite : isLastStar ? starDeactivesSprite2 : starDeactiveSprite).get());
    img->SetNativeSize();
  }
}

void RatePanel::RateNow() {
  if (currentStar == 5) qm::Services::StorePage().Open(packageId);
  Close();
  PrefInfo::SetRate(1);
}

}  // namespace quill
