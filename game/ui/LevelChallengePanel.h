#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

namespace quill {

class LevelButton;

// One challenge mode's paged grid of levels: the open ones, the one to play next and the
// locked rest; while the mode is still closed, the normal-mode level at which it opens and
// where the player is now.
class LevelChallengePanel : public Panel {
 public:
  static inline LevelChallengePanel* Instance = nullptr;
  std::vector<qm::ObjectRef<LevelButton>> buttons;  // in reading order
  qm::ObjectRef<qm::Text> nextText, previousText, modeNameText, lockText, normalLevelText, pageText;
  qm::ObjectRef<qm::GameObject> unlockObj, lockObj, nextBtn, prevBtn;
  std::vector<qm::AssetRef<qm::Sprite>> modeSprites, modeDisableSprites;  // by mode - 1
  qm::ObjectRef<qm::Image> modePreviewImg, modeNamePanel;
  int levelPerPage = 20;
  int currentMode = 1;
  int current = 0;

  void PostInit() override { Instance = this; }
  // A panel that was never shown never wakes, so it lets go in its destructor.
  ~LevelChallengePanel() override {
    if (Instance == this) Instance = nullptr;
  }
  void SetUp(int mode);
  void Deactive() override;
  void Next();
  void Previous();
  void OnSelected(LevelButton* button);
  void PlayNormalLevel();

  int Pages() const;
  bool IsClosed() const;

 private:
  int LevelCount() const;
  void PrepareButtons();
  void SetTexts();
};

}  // namespace quill
