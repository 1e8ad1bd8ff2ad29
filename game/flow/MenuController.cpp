/*
 * Registers the shared instance and gives the home screen its one-time initialisation on Start;
 * SetUp prepares that screen before showing it.
 */
#include "game/flow/MenuController.h"

#include "engine/reflect/Reflect.h"
#include "game/ui/Home.h"

namespace quill {
QM_FIELDS(MenuController, home)

void MenuController::Start() {
  Instance = this;
  if (home) home->PostInit();
}

void MenuController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void MenuController::SetUp() {
  if (!home) return;
  home->SetUp();
  home->Show();
}

}  // namespace quill
