/*
 * Shows a promotion that holds the player for a moment: SetUp hides the skip button and turns the
 * back button off, and the delayed DoActiveSkip turns both on again. Open leads to the store page.
 */
#include "game/ui/NewGamePanel.h"

#include "engine/platform/services/Services.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/BackButtonController.h"

namespace quill {
QM_FIELDS_DERIVED(NewGamePanel, Panel, skipBtn)
QM_METHODS(NewGamePanel, Open)

void NewGamePanel::SetUp() {
  if (skipBtn) skipBtn->SetActive(false);
  Invoke(&NewGamePanel::DoActiveSkip, 2.0f);
  if (BackButtonController::Instance) BackButtonController::Instance->canBack = false;
  // Set before Show, because Active passes the flag to the back-button controller and then clears
  // it.
  overrideBack = true;
  Show();
}

void NewGamePanel::DoActiveSkip() {
  if (BackButtonController::Instance) BackButtonController::Instance->canBack = true;
  if (skipBtn) skipBtn->SetActive(true);
  AnalyticsManager::Log("NewGamePanel_Skipclick");
}

void NewGamePanel::Open() {
  const std::string id = qm::KeyValueStore::Default().GetString("NewGame", "");
  if (!id.empty()) qm::Services::StorePage().Open(id);
  AnalyticsManager::Log("NewGamePanel_OpenStore");
}

}  // namespace quill
