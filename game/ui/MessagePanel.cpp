/*
 * Shows a message box and keeps pins from being pulled meanwhile. SetUp turns canDrawPin off and
 * Deactive turns it on again, so the two belong together.
 */
#include "game/ui/MessagePanel.h"

#include "engine/i18n/Localization.h"
#include "engine/reflect/Reflect.h"
#include "game/flow/GameController.h"

namespace quill {
QM_FIELDS_DERIVED(MessagePanel, Panel, messageText, titleText)

void MessagePanel::PostInit() { Instance = this; }

MessagePanel::~MessagePanel() {
  if (Instance == this) Instance = nullptr;
}

void MessagePanel::SetUp(const std::string& message, const std::string& title, bool isOverrideBack) {
  auto& loc = qm::Localization::Default();
  // Only the exact title "MESSAGE" is looked up; other titles, and the message itself, must arrive
  // already translated.
  shownTitle = title == "MESSAGE" ? loc.Get("/Common/MessageText") : title;
  shownMessage = message;
  if (messageText) {
    messageText->text = message;
    messageText->font = loc.CurrentFont();
  }
  if (titleText) titleText->text = shownTitle;
  overrideBack = isOverrideBack;
  Show();
  if (GameController::Instance) GameController::Instance->canDrawPin = false;
}

void MessagePanel::Deactive() {
  Panel::Deactive();
  if (GameController::Instance) GameController::Instance->canDrawPin = true;
}

}  // namespace quill
