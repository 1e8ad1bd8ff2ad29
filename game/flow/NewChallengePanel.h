#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"
#include "game/ui/Panel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace quill {

// Announces that a normal-mode win opened challenge levels: play them now, or go on with the
// normal mode.
class NewChallengePanel : public Panel {
 public:
  static inline NewChallengePanel* Instance = nullptr;
  int currentMode = 0;
  qm::ObjectRef<qm::Text> modeText, messageText, lvText;
  qm::ObjectRef<qm::Image> previewImg;
  std::vector<qm::AssetRef<qm::Sprite>> previewSprites;  // one per challenge mode, mode 1 first
  std::string clip;

  void PostInit() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void SetUp(int mode);
  void PlayNow();
  void ContinueNormalMode();
};

}  // namespace quill
