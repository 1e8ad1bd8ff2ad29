#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace quill {

// A challenge mode's button on the home screen: its progress (03/15) once open, with a pulsing
// marker while levels are left to play; the level that opens it while it is still locked.
class ModeButton : public qm::Component {
 public:
  int mode = 1;  // 1–5
  // The end-of-content panel's message (it does not show it).
  static constexpr const char* MoreLevelsText = "More levels are coming every week\nStay tuned";
  qm::ObjectRef<qm::Text> text;
  qm::ObjectRef<qm::GameObject> notiObj;
  std::vector<qm::AssetRef<qm::Sprite>> iconSprites, disableSprites;  // by mode - 1
  qm::AssetRef<qm::Sprite> panelLockSprite, panelUnlockSprite;
  qm::ObjectRef<qm::Image> img, panelImg;
  bool canSelect = false;
  float a = 0;

  void OnEnable() override;
  void Update() override;
  void Refresh();
  void OnSelected();

  // 3 → "03".
  static std::string TwoDigits(int n);
};

}  // namespace quill
