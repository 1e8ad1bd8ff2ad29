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

// Shown when the last open level of a challenge mode is won: more open as the normal mode goes
// on, so it offers the normal-mode level the player is on.
class FinishChallengePanel : public Panel {
 public:
  static inline FinishChallengePanel* Instance = nullptr;
  qm::ObjectRef<qm::Text> modeText, playText;
  qm::ObjectRef<qm::Image> previewImg;
  std::vector<qm::AssetRef<qm::Sprite>> previewSprites;
  std::string clip;

  void PostInit() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void SetUp(int mode);
  void PlayNormalLevel();
};

}  // namespace quill
