/*
 * Collects the mode buttons when the component wakes and hands a picked mode to the controller
 * together with its unlocked level.
 */
#include "game/ui/ModeButtonManager.h"

#include "engine/reflect/Reflect.h"
#include "game/flow/Controller.h"
#include "game/progress/PrefInfo.h"
#include "game/ui/ModeButton.h"

namespace quill {
QM_FIELDS(ModeButtonManager, holder)
QM_METHODS(ModeButtonManager, OnSelected)

void ModeButtonManager::Awake() {
  Instance = this;
  SetUp();
}

void ModeButtonManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void ModeButtonManager::SetUp() {
  // A filled list returns early, so a second call cannot list the buttons twice.
  if (!buttons.empty() || !holder) return;
  for (ModeButton* b : holder->GetComponentsInChildren<ModeButton>(true)) buttons.push_back(b);
}

void ModeButtonManager::OnSelected(int mode) {
  if (Controller::Instance) Controller::Instance->PlayChallenge(PrefInfo::GetTotalUnlockedLevel(mode), mode);
}

}  // namespace quill
