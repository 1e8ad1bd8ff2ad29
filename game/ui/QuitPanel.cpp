/*
 * Shows the quit prompt and stops the engine when the player confirms; opening and closing it both
 * set GameUI's `canBack` to true.
 */
#include "game/ui/QuitPanel.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"
#include "game/ui/GameUI.h"

namespace quill {
QM_TYPE_DERIVED(QuitPanel, Panel)
QM_METHODS(QuitPanel, Quit)

void QuitPanel::SetUp() {
  if (GameUI::Instance) GameUI::Instance->canBack = true;
  Show();
}

void QuitPanel::Quit() {
  if (qm::Engine* engine = qm::Engine::Current()) engine->Quit();
}

void QuitPanel::Close() {
  Panel::Close();
  if (GameUI::Instance) GameUI::Instance->canBack = true;
}

}  // namespace quill
