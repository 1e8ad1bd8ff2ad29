#pragma once
#include "game/ui/Panel.h"

namespace quill {

// "Leave the game?", offered by the back button on the home screen.
class QuitPanel : public Panel {
 public:
  static inline QuitPanel* Instance = nullptr;

  void PostInit() override { Instance = this; }
  // A panel that was never shown never wakes, so it lets go in its destructor.
  ~QuitPanel() override {
    if (Instance == this) Instance = nullptr;
  }
  void SetUp();
  void Quit();
  void Close() override;
};

}  // namespace quill
