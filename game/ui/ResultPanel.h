#pragma once
#include <string>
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

// The win screen: pays the level's coins, counts the IQ score up, and offers the next level,
// a newly opened challenge mode, the normal mode (after a challenge level), double coins for a
// rewarded advert, or home.
class ResultPanel : public Panel {
 public:
  static inline ResultPanel* Instance = nullptr;
  qm::ObjectRef<qm::Text> levelText, earnedCoinText, newChallengeLevelText, normalLevelTextSmall, normalLevelTextBig,
      challengeLevelText, modeLevelText, iqText;
  qm::ObjectRef<qm::Button> multiBtn;
  qm::ObjectRef<qm::Image> modeIconImg, bgImage;
  std::vector<qm::AssetRef<qm::Sprite>> modeSprites;  // by challenge mode, mode 1 first
  std::vector<qm::AssetRef<qm::Sprite>> bgSprites;    // by mode
  qm::ObjectRef<qm::GameObject> nextBig, nextSmall, playNormalModeSmall, playNormalModeBig, challengeBig, adBig;
  qm::ObjectRef<qm::GameObject> topBtnNormal, topBtnChallenge;
  qm::ObjectRef<UISkeleton> heroAnim, titleAnim;
  std::string nextSFX;
  std::string shareLink;  // the game's page that a share hands on
  int earnedCoin = 0;
  bool canClick = false;

  void PostInit() override { Instance = this; }
  // A panel that was never shown never wakes, so it lets go in its destructor.
  ~ResultPanel() override {
    if (Instance == this) Instance = nullptr;
  }
  void SetUp(int level, int earnedCoin);
  void Next();
  void Retry();
  void OnBack() override;
  void ToHome();
  void Close() override;
  void MultiplyCoin();
  void OnMultiplyCoin();
  void PlayNormalMode();
  void PlayChallengeMode();
  void Share();
  // The new-challenge panel took the win screen's place: pay the coins it would have paid.
  void SkipEndGame();

  // The IQ score as the screen shows it: truncated to two decimals.
  static std::string IQLine(float iq);
  // Both result screens: the normal mode's next level from them is the one the player is on.
  static void StartNormalMode();
  // The celebration for what the hero carried out of the level: "win3" then "win" without an item.
  static std::string ItemWinAnimation();
  // Both result screens dress their hero in the outfit the player wears.
  static void DressHero(UISkeleton* hero);

 private:
  void PayCoins(int amount);
  void SetModeLine(int mode);
  qm::Routine DoCountIQ();
};

}  // namespace quill
