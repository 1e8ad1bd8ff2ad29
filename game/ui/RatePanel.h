#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

namespace quill {

// The prompt to rate the game: five stars, then "rate". Only five stars lead to the store
// page; any rating is remembered as "Rate" so the prompt stops coming back.
class RatePanel : public Panel {
 public:
  static inline RatePanel* Instance = nullptr;
  qm::ObjectRef<qm::GameObject> ratePanel;
  std::vector<qm::ObjectRef<qm::Image>> starImgs;
  qm::AssetRef<qm::Sprite> starActiveSprite, starDeactiveSprite, starDeactivesSprite2;
  qm::AssetRef<qm::Sprite> rateSprite, rateDeactiveSprite;
  qm::Color rateColor, rateDeactiveColor;
  qm::ObjectRef<qm::Text> rateText;
  qm::ObjectRef<qm::Image> rateBtnImg;
  qm::ObjectRef<qm::Button> rateBtn;
  qm::ObjectRef<qm::GameObject> hand1, hand2;
  std::string packageId = "com.quillmoor.game";  // this game's id in the application store
  int currentStar = 0;

  void PostInit() override { Instance = this; }
  // A panel that was never shown never wakes, so it lets go in its destructor.
  ~RatePanel() override {
    if (Instance == this) Instance = nullptr;
  }
  void SetUp();
  // Star index n (0–4) chosen; -1 for none yet.
  void SetStar(int n);
  void RateNow();
  void Later() { Close(); }
};

}  // namespace quill
