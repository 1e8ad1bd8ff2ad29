/*
 * Turns a won level into a reward and a choice of what to play next. SetUp does the bulk of the
 * work: it reads the mode from GameController, pays the coins at once, hides the optional buttons
 * and shows those that suit the mode, then starts the IQ count and the hero's celebration. Next,
 * Retry and OnBack share the canClick flag, which SetUp arms, so one win leads to one action. The
 * ways out run through Close before they touch the game. StartNormalMode and DressHero hold no
 * panel state, and the lose screen calls them too.
 */
#include "game/ui/ResultPanel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localization.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/Controller.h"
#include "game/flow/GameController.h"
#include "game/flow/GameMode.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MasterControl.h"
#include "game/fx/EffectManager.h"
#include "game/fx/RewardEffect.h"
#include "game/fx/SoundManager.h"
#include "game/progress/CoinManager.h"
#include "game/progress/PrefInfo.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/BackButtonController.h"
#include "game/ui/GameUI.h"
#include "game/ui/Home.h"
#include "game/ui/SocialShareManager.h"

namespace quill {
QM_FIELDS_DERIVED(ResultPanel, Panel, levelText, earnedCoinText, newChallengeLevelText, normalLevelTextSmall,
                  normalLevelTextBig, challengeLevelText, modeLevelText, iqText, multiBtn, modeIconImg, bgImage,
                  modeSprites, bgSprites, nextBig, nextSmall, playNormalModeSmall, playNormalModeBig, challengeBig, adBig,
                  topBtnNormal, topBtnChallenge, heroAnim, titleAnim, nextSFX, shareLink)
QM_METHODS(ResultPanel, Next, Retry, ToHome, MultiplyCoin, PlayNormalMode, PlayChallengeMode, Share)

namespace {
// Coins fly from the reward's text to the counter.
void BurstCoins(const qm::ObjectRef<qm::Text>& from) {
  // This is decoration: the balance changes in PayCoins, so a missing effect or text costs the
  // player nothing.
  if (RewardEffect::Instance && from) RewardEffect::Instance->SetUp(15, from->transform, true, 0, 0, 0);
}
void PlayCoinClip() {
  SoundManager* sound = SoundManager::Instance;
  if (sound && sound->soundPrefab) sound->PlaySFX(sound->soundPrefab->GetCoinClip(), 0.85f);
}
std::string Word() { return qm::Localization::Default().Get("/Common/LevelText"); }
}  // namespace

// Truncates before formatting because "%.2f" alone would round: 99.999 becomes 99.99 here, not
// 100.00. Trailing zeros then go, so 12.50 reads 12.5. The decimal point stops the loop, which
// keeps the zeros of a whole number: 100.00 shrinks to "100." and then to "100".
std::string ResultPanel::IQLine(float iq) {
  const double truncated = std::floor(static_cast<double>(iq) * 100.0) / 100.0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", truncated);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return "IQ: " + s;
}

void ResultPanel::PayCoins(int amount) {
  if (CoinManager::Instance) CoinManager::Instance->AddCoin(amount);
}

// The mode indexes MODE_NAMES without a range check, so the caller must pass a valid one. The font
// is set with the text to match the current language.
void ResultPanel::SetModeLine(int mode) {
  if (modeLevelText) {
    modeLevelText->font = qm::Localization::Default().CurrentFont();
    modeLevelText->text = Controller::MODE_NAMES[static_cast<size_t>(mode)];
  }
}

// Call once per win, since every call pays the coins again. Without a GameController the mode
// falls back to 0, the normal mode.
void ResultPanel::SetUp(int level, int coins) {
  GameController* game = GameController::Instance;
  Controller* controller = Controller::Instance;
  const int mode = game ? game->currentMode : 0;
  SetActive(topBtnChallenge, mode != 0);
  SetActive(topBtnNormal, mode == 0);
  // Puts the clock back to normal speed, whatever scale the level ended with.
  qm::Time::timeScale = 1;
  qm::Time::fixedDeltaTime = 0.02f;
  if (game) game->canDrawPin = false;

  // Kept for OnMultiplyCoin, which pays the same sum a second time.
  earnedCoin = coins;
  // A mode beyond the end of bgSprites keeps the background that is already there.
  if (bgImage && mode < static_cast<int>(bgSprites.size())) bgImage->SetSprite(bgSprites[static_cast<size_t>(mode)].get());
  SetText(earnedCoinText, "+" + std::to_string(earnedCoin));
  BurstCoins(earnedCoinText);
  PayCoins(earnedCoin);
  PlayCoinClip();
  canClick = true;
  Active();

  // The branches below only switch buttons on, so whatever the last win showed has to be hidden
  // first.
  for (auto* obj : {&nextBig, &nextSmall, &challengeBig, &playNormalModeSmall, &playNormalModeBig, &adBig})
    SetActive(*obj, false);

  // Stays true while the layout has room for the advert button; a short mode or a new challenge
  // offer clears it.
  bool isAdvertGroup = true;
  if (mode != 0) {
    const std::string next = Word() + " " + std::to_string(Home::NextLevel());
    SetText(normalLevelTextSmall, next);
    SetText(normalLevelTextBig, next);
    SetText(levelText, Word() + " " + std::to_string(level));
    SetText(challengeLevelText, Word() + " " + std::to_string(level));
    SetModeLine(mode);
    // A mode of at most 5 levels gets the two big buttons and no advert; one of 6 gets the small
    // pair, which leaves the advert its place. Without a Controller the small pair is used.
    const bool isShortMode = controller && controller->GetMaxLevel(mode) <= 5;
    SetActive(isShortMode ? nextBig : nextSmall, true);
    SetActive(isShortMode ? playNormalModeBig : playNormalModeSmall, true);
    isAdvertGroup = !isShortMode;
  } else {
    const int n = game ? game->CurrentRoundNumber() : level;
    SetText(levelText, GameUI::LevelLine(n));
    SetActive(nextBig, true);
    bool isFirst = false;
    // A negative result means no challenge opens here. Otherwise c counts challenges from 0, while
    // modes count the normal one as 0: c = 0 is mode 1, with key "DidShow_0" and modeSprites[0].
    const int c = controller ? controller->IsAtUnlockLevel(n, isFirst) : -1;
    if (c >= 0) {
      const int m = c + 1;
      auto& store = qm::KeyValueStore::Default();
      const std::string key = "DidShow_" + std::to_string(c);
      const int total = LevelManager::Instance ? LevelManager::Instance->GetTotalLevel(m) : 0;
      // The smaller of the mode's limit and the levels that exist decides. With a limit of 10 and
      // 8 levels, 9 unlocked gives 8 >= 8 and there is nothing left to offer; 8 unlocked gives 7
      // and the offer stands.
      const bool isAllOpen = PrefInfo::GetTotalUnlockedLevel(m) - 1 >= std::min(controller->GetMaxLevel(m), total);
      if (store.GetInt(key, 0) == 0 && !isAllOpen) {
        // Marked when the offer is shown, not when it is taken, so a player who passes it by
        // doesn't see it again.
        store.SetInt(key, 1);
        SetActive(challengeBig, true);
        SetText(newChallengeLevelText, Controller::MODE_NAMES[static_cast<size_t>(m)] + "- " +
                                           qm::Localization::Default().Get("/Result/NewLevelsAreUnlockedText"));
        if (modeIconImg && c < static_cast<int>(modeSprites.size()))
          modeIconImg->SetSprite(modeSprites[static_cast<size_t>(c)].get());
        isAdvertGroup = false;
      }
    }
  }
  // About nine wins in ten show the advert button when the layout allows it.
  if (isAdvertGroup && qm::Random::Range(0.0f, 1.0f) < 0.9f) SetActive(adBig, true);

  // OnMultiplyCoin switched it off if the last win was doubled.
  if (multiBtn) multiBtn->SetInteractable(true);
  if (SoundManager::Instance) SoundManager::Instance->PlaySFX(SFX::firework, 0.5f);
  if (EffectManager::Instance) EffectManager::Instance->PlayFireWork();
  StartCoroutine(DoCountIQ());
  if (MasterControl::Instance) MasterControl::Instance->ShowInterstitialAd();

  if (heroAnim) {
    DressHero(heroAnim.get());
    const std::string item = ItemWinAnimation();
    // An empty name means no item: the hero plays "win3" and goes on to "win". An item's animation
    // is played without a follow-up.
    if (item.empty())
      heroAnim->Play("win3", "win");
    else
      heroAnim->Play(item);
  }
  if (titleAnim) titleAnim->Play("start_win", "idle_win");
}

// The first flag that is set wins, so a hero with both key and torch celebrates the key.
std::string ResultPanel::ItemWinAnimation() {
  const GameController* game = GameController::Instance;
  if (!game) return "";
  if (game->isKey) return "win_key";
  if (game->isBanana) return "win_banana";
  if (game->isTorch) return "win_torch";
  if (game->isJewel) return "win_diamond";
  if (game->isScissor) return "win_drag";
  if (game->isShield) return "win_shiel";
  return "";
}

// Skins are named by their number: outfit 3 of type 0 is the skin "3". A missing hero or skeleton
// is skipped.
void ResultPanel::DressHero(UISkeleton* hero) {
  if (qm::Skeleton* skel = hero ? hero->skeleton() : nullptr) skel->SetSkin(std::to_string(PrefInfo::GetCurrentSkin(0)));
}

// Eases towards the score a tenth of the way each frame, then pulses once.
qm::Routine ResultPanel::DoCountIQ() {
  const float iq = PrefInfo::GetIQ();
  float a = 0;
  // Each frame leaves nine tenths of the gap, so the count would approach the score without
  // reaching it. It stops within one point: a score of 100 goes 10, 19, 27.1 and so on for 44
  // frames. A score of 1 or less skips the loop.
  while (a < iq - 1) {
    a = 0.1f * iq + 0.9f * a;
    SetText(iqText, IQLine(a));
    co_await qm::NextFrame();
  }
  // Closes the last gap with the exact score.
  SetText(iqText, IQLine(iq));
  if (!iqText) co_return;
  qm::Transform* t = iqText->transform;
  // One sine wave in steps of a twentieth of pi, about 40 frames: the text swells to 8/7 of its
  // size, then shrinks to 6/7.
  for (float angle = 0; angle < 2 * std::numbers::pi_v<float>; angle += std::numbers::pi_v<float> / 20) {
    const float s = 1 + std::sin(angle) / 7;
    t->localScale = {s, s, 1};
    co_await qm::NextFrame();
  }
  // The last step stops short of the full circle, at a scale near 0.98, so the size is put back by
  // hand.
  t->localScale = {1, 1, 1};
}

// The flag drops before anything else happens, so a second press can't advance two levels.
void ResultPanel::Next() {
  if (!canClick) return;
  canClick = false;
  if (SoundManager::Instance) SoundManager::Instance->PlaySFX(nextSFX, 1.0f);
  Close();
  if (GameController::Instance) GameController::Instance->NextLevel();
}

void ResultPanel::Retry() {
  if (!canClick) return;
  canClick = false;
  Close();
  if (GameController::Instance) GameController::Instance->Retry();
}

// Once a choice has been made, back does nothing but keep the panel's place on the back stack.
void ResultPanel::OnBack() {
  if (!canClick) return StayOnBackStack();
  canClick = false;
  ToHome();
}

void ResultPanel::ToHome() {
  Close();
  if (GameController::Instance) GameController::Instance->Close();
}

// Gives the back button its function again before the base class closes the panel.
void ResultPanel::Close() {
  if (BackButtonController::Instance) BackButtonController::Instance->canBack = true;
  Panel::Close();
}

// The coins wait for the callback. An advert that ends without a reward leaves the button usable
// for another try.
void ResultPanel::MultiplyCoin() {
  if (!MasterControl::Instance) return;
  MasterControl::Instance->ShowRewardedAd([this](bool isRewarded) {
    if (!isRewarded) return;
    OnMultiplyCoin();
    AnalyticsManager::Log("REWARDAD_DOUBLECOIN");
  });
}

// The text shows the doubled sum but the payment is the single one, because SetUp has already paid
// the first half: for 120 coins it reads "+240" and adds 120. Disabling the button limits this to
// once per win.
void ResultPanel::OnMultiplyCoin() {
  SetText(earnedCoinText, "+" + std::to_string(2 * earnedCoin));
  BurstCoins(earnedCoinText);
  PayCoins(earnedCoin);
  PlayCoinClip();
  if (multiBtn) multiBtn->SetInteractable(false);
}

void ResultPanel::StartNormalMode() {
  const int u = PrefInfo::GetTotalUnlockedLevel(0);
  PrefInfo::SetRound(u, 0, PrefInfo::GetMaxRound(u, 0));
  const int total = LevelManager::Instance ? LevelManager::Instance->GetTotalLevel(0) : 0;
  // The unlocked count can't lead past the last level: with 50 levels and 51 unlocked, level 50
  // starts.
  if (GameController::Instance) GameController::Instance->SetUp(std::min(total, u), 0, false, false);
}

void ResultPanel::PlayNormalMode() {
  Close();
  StartNormalMode();
  // The event names the mode the player switched to.
  const int mode = GameController::Instance ? GameController::Instance->currentMode : 0;
  AnalyticsManager::Log("ENDGAMEWIN_" + GameModeName(mode) + "_PLAYNORMALMODE");
}

// The offered challenge isn't stored, so it is worked out again from the round number that SetUp
// used. The game must still be on the level just won at that point, which is why this comes before
// game->SetUp.
void ResultPanel::PlayChallengeMode() {
  Close();
  GameController* game = GameController::Instance;
  if (!game || !Controller::Instance) return;
  bool isFirst = false;
  const int c = Controller::Instance->IsAtUnlockLevel(game->CurrentRoundNumber(), isFirst);
  if (c < 0) return;
  game->SetUp(PrefInfo::GetTotalUnlockedLevel(c + 1), c + 1, false, false);
  AnalyticsManager::Log("ENDGAMEWIN_" + GameModeName(c + 1) + "_PLAYCHALLENGEMODE");
}

// Reads the sum from the game because SetUp, which fills earnedCoin, doesn't run on this path.
// Calling it after SetUp for the same win would pay again.
void ResultPanel::SkipEndGame() {
  if (GameController::Instance) PayCoins(GameController::Instance->currentEarnedCoin);
}

void ResultPanel::Share() {
  SocialShareManager::ShareLink("Quillmoor", qm::Localization::Default().Get("/Result/ShareText"), shareLink);
}

}  // namespace quill
