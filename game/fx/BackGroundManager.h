#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/GameMode.h"

namespace quill {

// The scene's backdrop: the home screen's picture, a challenge mode's own, or a round's.
// The tower map uses the backdrop object's child number 2 as its tower.
class BackGroundManager : public qm::Component {
 public:
  static inline BackGroundManager* Instance = nullptr;

  qm::ObjectRef<qm::SpriteRenderer> backGroundImg;
  std::vector<qm::AssetRef<qm::Sprite>> bgSprites;    // by number; 0 is the home screen's, 1–5 the modes'
  std::vector<qm::AssetRef<qm::Sprite>> modeSprites;  // by mode number; an empty entry keeps the backdrop
  qm::AssetRef<qm::Sprite> shownSprite;               // the backdrop in force

  void Awake() override;
  void OnDestroy() override;

  void Set(const qm::AssetRef<qm::Sprite>& sprite);
  // Entry `id` of bgSprites (the home screen shows 0).
  void Set(int id);
  // The mode's own backdrop, if it has one.
  void Set(GameMode mode);
};

}  // namespace quill
