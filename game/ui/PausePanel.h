#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

namespace quill {

// The in-level pause menu: back home, to the level list, retry, settings or resume.
class PausePanel : public Panel {
 public:
  static inline PausePanel* Instance = nullptr;
  qm::ObjectRef<qm::Text> levelText;

  void PostInit() override { Instance = this; }
  // A panel that was never shown never wakes, so it lets go in its destructor.
  ~PausePanel() override {
    if (Instance == this) Instance = nullptr;
  }
  void SetUp();
  // Four levels make a chapter: level 5 is "Chapter 2-Level 5".
  static std::string LevelLine(int level);
  void BackHome();
  void SelectLevel();
  void Retry();
  void Setting() { Close(); }
  void Resume() { Close(); }
};

}  // namespace quill
