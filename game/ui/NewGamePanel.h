#pragma once
#include "engine/core/Object.h"
#include "game/ui/Panel.h"

namespace quill {

// The promotion of another game, when the remote configuration names its store id ("NewGame").
// It cannot be skipped for its first two seconds.
class NewGamePanel : public Panel {
 public:
  static inline NewGamePanel* Instance = nullptr;
  qm::ObjectRef<qm::GameObject> skipBtn;

  void PostInit() override { Instance = this; }
  // A panel that was never shown never wakes, so it lets go in its destructor.
  ~NewGamePanel() override {
    if (Instance == this) Instance = nullptr;
  }
  void SetUp();
  void DoActiveSkip();
  void Open();
};

}  // namespace quill
