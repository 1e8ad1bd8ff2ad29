#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"
#include "game/ui/UISkeleton.h"

namespace quill {

// The lose screen: retry while lives are left, otherwise a life for a rewarded advert; a skip
// for an advert, the normal mode after a challenge level, or home.
class ResultPanelFail : public Panel {
 public:
  static inline ResultPanelFail* Instance = nullptr;
  qm::ObjectRef<qm::Text> levelText, levelText2, challengeLevelText, modeLevelText;
  qm::ObjectRef<qm::Button> adBtn;
  qm::ObjectRef<qm::GameObject> liveBtn, skipBtn, retryBtn, retrySmall, playNormalBtn, heartBtnObj;
  qm::ObjectRef<qm::GameObject> topBtnNormal, topBtnChallenge;
  std::vector<qm::AssetRef<qm::Sprite>> bgSprites;  // by mode
  qm::ObjectRef<qm::Image> bgImage;
  qm::ObjectRef<UISkeleton> heroAnim, titleAnim;
  bool canClick = false;

  void PostInit() override { Instance = this; }
  // A panel that was never shown never wakes, so it lets go in its destructor.
  ~ResultPanelFail() override {
    if (Instance == this) Instance = nullptr;
  }
  void SetUp(int level);
  void Retry();
  // The lives may have changed (a life was bought): try the retry again.
  void UpdateButton();
  void RetryNoHeart();
  void WatchAd();
  void FreeGift();
  void PlayNormalMode();
  void Home();
  void OnBack() override;

  int buttonUpdates = 0;  // how often the lives panel asked for a refresh

 private:
  void RetryOrOfferLives();
};

}  // namespace quill
