/*
 * Shows one of two views depending on whether lives are missing, and follows the count while the
 * panel is open. A rewarded advert adds a life through HeartManager, whose update comes back to
 * OnCountChanged and may switch the view; a coroutine then thanks the player and closes the panel.
 */
#include "game/progress/HeartPanel.h"

#include "engine/i18n/Localization.h"
#include "engine/reflect/Reflect.h"
#include "game/flow/MasterControl.h"
#include "game/fx/SoundManager.h"
#include "game/progress/HeartManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/MessagePanel.h"
#include "game/ui/ResultPanelFail.h"

namespace quill {
QM_FIELDS_DERIVED(HeartPanel, Panel, fullObj, normalObj, outOfHeartSFX)
QM_METHODS(HeartPanel, GetHeart)

void HeartPanel::OnDestroy() {
  HeartManager::onUpdate.Remove(countListener);
  countListener = 0;
  if (Instance == this) Instance = nullptr;
}

void HeartPanel::SetUp() {
  // Without a manager the count is taken as full, so no life is offered.
  const int hearts = HeartManager::Instance ? HeartManager::Instance->GetHeart() : HeartManager::MAX_HEART;
  const bool isMissing = hearts < HeartManager::MAX_HEART;
  if (normalObj) normalObj->SetActive(isMissing);
  if (fullObj) fullObj->SetActive(!isMissing);
  if (isMissing && SoundManager::Instance) SoundManager::Instance->PlaySFX(outOfHeartSFX, 1.0f);
  // Zero means not listening. The test keeps a repeated SetUp from adding a second listener whose
  // predecessor's id would be lost.
  if (countListener == 0) countListener = HeartManager::onUpdate.Add([this](int h) { OnCountChanged(h); });
  Show();
}

void HeartPanel::OnCountChanged(int hearts) {
  const bool isFull = hearts >= HeartManager::MAX_HEART;
  if (fullObj) fullObj->SetActive(isFull);
  if (normalObj) normalObj->SetActive(!isFull);
}

void HeartPanel::GetHeart() {
  if (!MasterControl::Instance) return;
  MasterControl::Instance->ShowRewardedAd([this](bool isRewarded) {
    // An advert that earned no reward changes nothing and leaves the panel open.
    if (!isRewarded) return;
    if (HeartManager::Instance) HeartManager::Instance->AddHeart(1);
    StartCoroutine(DoThankYou());
    AnalyticsManager::Log("HEARTPANEL_REWARD_GETHEART");
  });
}

qm::Routine HeartPanel::DoThankYou() {
  if (MessagePanel::Instance)
    MessagePanel::Instance->SetUp(qm::Localization::Default().Get("/Message/ReceiveHeartText"), "MESSAGE", false);
  co_await qm::WaitForSecondsRealtime(0.5f);
  Close();
  // The life is already added here, so the fail panel updates its button against the new count.
  if (ResultPanelFail::Instance && ResultPanelFail::Instance->IsShowing()) ResultPanelFail::Instance->UpdateButton();
}

void HeartPanel::Deactive() {
  HeartManager::onUpdate.Remove(countListener);
  countListener = 0;
  Panel::Deactive();
}

}  // namespace quill
