#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace quill {

// One stop of the mission progress strip: a round (or a mission) already played, the current
// one, or one still ahead, with a picture of what it holds.
class MissionIcon : public qm::Component {
 public:
  qm::ObjectRef<qm::Image> panelImg, iconImg;
  qm::AssetRef<qm::Sprite> currentSprite, lockSprite, unlockSprite;

  void SetUp(int id, int type, int current);
  void SetIcon(const std::shared_ptr<qm::Sprite>& sprite);
};

}  // namespace quill
