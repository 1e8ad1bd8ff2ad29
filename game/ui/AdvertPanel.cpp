#include "game/ui/AdvertPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/i18n/Localization.h"
#include "engine/platform/services/Services.h"
#include "engine/reflect/Reflect.h"

namespace quill {
QM_FIELDS_DERIVED(AdvertPanel, Panel, statusText, countdownText, countdownRing, countdownObj, closeButton)
QM_METHODS(AdvertPanel, CloseAdvert)

namespace {
// 14.2 s left reads "15": the number reaches 0 only when the wait is over.
int WholeSeconds(double seconds) { return static_cast<int>(std::ceil(std::max(0.0, seconds))); }
}  // namespace

void AdvertPanel::Open() {
  countdownLength = 0;
  isCloseOffered = false;
  Show();
}

void AdvertPanel::Present(const qm::FullScreenAdView& view) {
  const bool isRewarded = view.format == qm::AdFormat::Rewarded;
  const double left = isRewarded ? view.secondsLeft : view.closeSecondsLeft;
  // The reward, not the clock, ends a video's countdown: the network may show 0 s left a moment
  // before it has counted the reward.
  const bool isCounting = isRewarded ? !view.isRewardEarned : !view.canClose;
  countdownLength = std::max(countdownLength, left);
  SetActive(countdownObj, isCounting);
  if (countdownRing) countdownRing->fillAmount = countdownLength > 0 ? static_cast<float>(left / countdownLength) : 0.0f;
  const int seconds = WholeSeconds(left);
  SetText(countdownText, std::to_string(seconds));

  auto& loc = qm::Localization::Default();
  std::string status;
  if (isRewarded)
    status = isCounting ? loc.Format("/Advert/RewardInText", seconds) : loc.Get("/Advert/RewardEarnedText");
  else
    status = isCounting ? loc.Format("/Advert/CloseInText", seconds) : loc.Get("/Advert/ThanksText");
  if (statusText) {
    statusText->font = loc.CurrentFont();
    statusText->text = status;
  }

  isCloseOffered = view.canClose;
  if (closeButton) closeButton->gameObject->SetActive(isCloseOffered);
}

void AdvertPanel::CloseAdvert() {
  if (isCloseOffered) qm::Services::Ads().Close();
}

void AdvertPanel::OnBack() {
  if (isCloseOffered)
    CloseAdvert();
  else
    StayOnBackStack();
}

}  // namespace quill
