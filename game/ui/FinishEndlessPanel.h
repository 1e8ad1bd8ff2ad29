#pragma once
#include <string>

#include "game/ui/Panel.h"

namespace quill {

// "More levels are coming": shown when the player runs out of levels. Its text is authored;
// the caller's message is kept but not shown.
class FinishEndlessPanel : public Panel {
 public:
  static inline FinishEndlessPanel* Instance = nullptr;
  void PostInit() override { Instance = this; }
  // A panel that was never shown never wakes, so it lets go in its destructor.
  ~FinishEndlessPanel() override {
    if (Instance == this) Instance = nullptr;
  }
  void SetUp(const std::string& message) {
    lastMessage = message;
    Show();
  }
  std::string lastMessage;
};

}  // namespace quill
