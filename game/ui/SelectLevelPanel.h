#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

namespace quill {

class LevelButton;

// The paged grid of normal-mode levels: passed ones, the next one and the locked rest. Pages
// turn with the arrows or a horizontal swipe.
class SelectLevelPanel : public Panel {
 public:
  static inline SelectLevelPanel* Instance = nullptr;
  std::vector<qm::ObjectRef<LevelButton>> buttons;  // in grid order
  qm::ObjectRef<qm::Text> pageText;
  qm::ObjectRef<qm::GameObject> nextBtn, prevBtn;
  int levelPerPage = 20;
  int current = 0;
  qm::Vec2 pos;

  void PostInit() override { Instance = this; }
  // A panel that was never shown never wakes, so it lets go in its destructor.
  ~SelectLevelPanel() override {
    if (Instance == this) Instance = nullptr;
  }
  void SetUp();
  void Next();
  void Previous();
  void OnSelected(LevelButton* button);
  void Deactive() override;
  void Update() override;

  int LastPage() const;

 private:
  void PrepareButton(int mode);
  void SetText();
  bool isSwiping = false;
};

}  // namespace quill
