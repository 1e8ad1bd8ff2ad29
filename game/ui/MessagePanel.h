#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

namespace quill {

// The message box. Pins cannot be pulled while it is up.
class MessagePanel : public Panel {
 public:
  static inline MessagePanel* Instance = nullptr;
  qm::ObjectRef<qm::Text> messageText;
  qm::ObjectRef<qm::Text> titleText;

  void PostInit() override;
  // Prepared (and listening) before it ever wakes, so it lets go in its destructor.
  ~MessagePanel() override;
  // A title of "MESSAGE" is shown in the player's language.
  void SetUp(const std::string& message, const std::string& title, bool overrideBack);
  void Deactive() override;

  std::string shownMessage;  // what the box says now, title included
  std::string shownTitle;
};

}  // namespace quill
