#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace quill {

// One tile of a level grid: passed, next (it pulses) or locked.
class LevelButton : public qm::Component {
 public:
  int level = 0;  // displayed level index, from 0
  int mode = 0;
  qm::ObjectRef<qm::Text> levelText;
  qm::ObjectRef<qm::Image> panelImg;
  qm::AssetRef<qm::Sprite> lockedSprite, unlockedSprite, currentSprite;
  qm::Color passedColor, currentColor, lockColor;
  std::vector<qm::AssetRef<qm::Sprite>> frameSprites;  // the next level's animated frame
  bool isLocked = true;
  bool isSelected = false;
  float a = 0;
  int frame = 0;
  float speedTimer = 0;

  void SetUp(int level, int mode, bool isSelected, bool isUnlocked);
  void Select();
  void Update() override;
};

}  // namespace quill
