#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace quill {

// The backdrop inside a normal-mode level: it dresses itself for the round's theme (forest,
// castle, desert, cold), and decorations read the theme from it.
class BackGroundCastle : public qm::Component {
 public:
  static inline BackGroundCastle* Instance = nullptr;  // the most recently woken

  std::vector<qm::AssetRef<qm::Sprite>> bgSprites;  // forest, castle, desert, cold
  qm::ObjectRef<qm::SpriteRenderer> sr;
  std::string overrideBG;  // a theme that wins over the round's
  std::string bgName;      // the theme in force; empty outside the normal mode

  // Which of the four themed sprites a theme name uses; -1 keeps the authored sprite.
  static int SpriteIndexFor(const std::string& theme);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace quill
