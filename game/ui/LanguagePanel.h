#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

namespace quill {

// The list of languages, each in its own name; the one in force is highlighted. Picking one
// switches every text on screen at once and is remembered as "Language".
class LanguagePanel : public Panel {
 public:
  static inline LanguagePanel* Instance = nullptr;
  std::vector<qm::ObjectRef<qm::Text>> texts;  // one per shipped language, in the list's order
  std::map<std::string, qm::ObjectRef<qm::Text>> dict;
  // Opened from the settings, the list lies exactly over the settings window, whose backdrop
  // already dims the screen: a second one would darken it again.
  qm::ObjectRef<qm::GameObject> dim;
  bool first = false;
  qm::Color defC{0.5294118f, 0.5294118f, 0.5294118f, 1};
  qm::Color pickC{1, 0.4745098f, 0.19607843f, 1};

  // Also puts the saved language in force, so the game starts in the player's choice.
  void PostInit() override;
  // A panel that was never shown never wakes, so it lets go in its destructor.
  ~LanguagePanel() override {
    if (Instance == this) Instance = nullptr;
  }
  void SetUp(bool isFirst);
  void UpdateSelected();
  void Select(const std::string& key);
};

}  // namespace quill
