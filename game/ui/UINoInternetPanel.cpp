/*
 * Stops pin drawing while the panel is up: SetUp clears GameController's canDrawPin and Deactive
 * sets it back to true.
 */
#include "game/ui/UINoInternetPanel.h"

#include "engine/reflect/Reflect.h"
#include "game/flow/GameController.h"

namespace quill {
QM_TYPE_DERIVED(UINoInternetPanel, Panel)

void UINoInternetPanel::SetUp() {
  Show();
  if (GameController::Instance) GameController::Instance->canDrawPin = false;
}

void UINoInternetPanel::Deactive() {
  Panel::Deactive();
  if (GameController::Instance) GameController::Instance->canDrawPin = true;
}

}  // namespace quill
