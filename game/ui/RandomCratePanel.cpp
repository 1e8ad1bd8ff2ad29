/*
 * Runs the crate game on three counters: keys left, crates opened and the position in the opening
 * sounds. SetUp deals the offered prizes to the crates at random; a picked crate then calls
 * OnSelect, which spends a key or refuses. When the keys run out the panel offers either closing
 * or an advert for more, and Deactive hands over to the win screen.
 */
#include "game/ui/RandomCratePanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "game/flow/GameController.h"
#include "game/flow/MasterControl.h"
#include "game/fx/SoundManager.h"
#include "game/progress/PrefInfo.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/RandomCrateButton.h"
#include "game/ui/ResultPanel.h"
#include "game/ui/UISkeleton.h"

namespace quill {
QM_FIELDS_DERIVED(RandomCratePanel, Panel, prizeInfos, fallbackCash, fallbackIcon, buttons, keys, keyObj, openMoreBtn,
                  skipObj, closeObj, totalKeyText, bestPrizeText, anim, openSFXs, keySFX, defaultColor, defaultScale)
QM_METHODS(RandomCratePanel, SelectMore)

std::vector<PrizeInfo> RandomCratePanel::Offered() const {
  std::vector<PrizeInfo> offered = prizeInfos;
  for (PrizeInfo& p : offered)
    if (!p.CanGrant()) p = {PrizeType::Cash, fallbackCash, fallbackIcon};
  return offered;
}

void RandomCratePanel::SetUp() {
  count = 0;
  totalOpen = 0;
  didUseAd = false;
  totalKey = 3;
  Show();
  // The saved keys are used up on entry; from here on the game counts with totalKey alone.
  PrefInfo::SetKey(0);
  UpdateKey();
  for (size_t k = 0; k < keys.size(); ++k) {
    qm::Image* key = keys[k].get();
    if (!key) continue;
    key->gameObject->SetActive(static_cast<int>(k) < totalKey);
    key->color = defaultColor;
    key->transform->localScale = defaultScale;
    StartCoroutine(DoKeyIn(k));
  }
  SetActive(keyObj, true);
  SetActive(openMoreBtn, false);
  SetActive(skipObj, false);
  SetActive(closeObj, false);
  // Reads the prize table rather than the dealt list, so the number stays the same when that prize
  // is swapped for coins.
  if (bestPrizeText && !prizeInfos.empty()) bestPrizeText->text = std::to_string(prizeInfos.back().id) + "<sprite=0>";
  std::vector<PrizeInfo> left = Offered();
  for (size_t i = 0; i < buttons.size() && !left.empty(); ++i) {
    const size_t pick = static_cast<size_t>(qm::Random::Range(0, static_cast<int>(left.size())));
    if (RandomCrateButton* crate = buttons[i].get()) crate->SetUp(left[pick]);
    // Removing the drawn entry keeps it from being dealt to a second crate.
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  if (anim) anim->Play("start_win", "idle_win");
}

// Each key drops in from three times its size, one after another.
qm::Routine RandomCratePanel::DoKeyIn(size_t k) {
  qm::Image* key = keys[k].get();
  qm::Color c = defaultColor;
  c.a = 0;
  key->color = c;
  key->transform->localScale = {3, 3, 1};
  // Key 0 starts at once, key 1 after about 0.43 seconds and key 2 after about 0.87.
  co_await qm::WaitForSecondsRealtime(static_cast<float>(k) / 2.3f);
  if (SoundManager::Instance && !keySFX.empty()) SoundManager::Instance->PlaySFX(keySFX, 1.0f);
  float s = 3;
  // The fade follows time and takes about half a second, while the shrink follows frames: from 3
  // in steps of 0.3 it reaches 1 on the seventh. The loop lasts until both are done.
  while (c.a < 1 || s > 1) {
    c.a = std::min(1.0f, c.a + 2 * qm::Time::unscaledDeltaTime);
    s = std::max(1.0f, s - 0.3f);
    key->color = c;
    key->transform->localScale = {s, s, 1};
    co_await qm::NextFrame();
  }
  key->color = defaultColor;
  key->transform->localScale = {1, 1, 1};
}

void RandomCratePanel::UpdateKey() {
  for (size_t k = 0; k < keys.size(); ++k)
    if (keys[k]) keys[k]->gameObject->SetActive(static_cast<int>(k) < totalKey);
  if (totalKeyText) totalKeyText->text = "x" + std::to_string(totalKey);
}

void RandomCratePanel::ShowCrates(bool isPickable) {
  for (auto& ref : buttons)
    if (RandomCrateButton* crate = ref.get()) crate->SetState(isPickable);
}

bool RandomCratePanel::OnSelect(RandomCrateButton*) {
  // Without a key the crate stays shut and no counter moves.
  if (totalKey <= 0) return false;
  --totalKey;
  ++totalOpen;
  UpdateKey();
  if (totalKey == 0) {
    // With all crates open, more keys would have no use, so only closing is offered. With nine
    // buttons, openings three and six lead to the advert offer and the ninth to the close button.
    if (totalOpen >= static_cast<int>(buttons.size())) {
      SetActive(keyObj, false);
      SetActive(closeObj, true);
    } else {
      SetActive(keyObj, false);
      SetActive(openMoreBtn, true);
      SetActive(skipObj, true);
      ShowCrates(false);
    }
  }
  // The sounds play in order and wrap around: with two of them, the third opening plays the first
  // again.
  if (SoundManager::Instance && !openSFXs.empty())
    SoundManager::Instance->PlaySFX(openSFXs[static_cast<size_t>(count) % openSFXs.size()], 1.0f);
  ++count;
  return true;
}

void RandomCratePanel::SelectMore() {
  if (!MasterControl::Instance) return;
  // The advert answers later, through the services object that outlives this scene.
  MasterControl::Instance->ShowRewardedAd([](bool isRewarded) {
    // Looked up again when the answer arrives, because the panel may be destroyed or closed by
    // then; in that case no keys are given.
    RandomCratePanel* panel = Instance;
    if (!isRewarded || !panel || !panel->IsShowing()) return;
    panel->GrantMoreKeys();
  });
}

void RandomCratePanel::GrantMoreKeys() {
  didUseAd = true;
  totalKey = 3;
  count = 0;
  UpdateKey();
  SetActive(keyObj, true);
  SetActive(openMoreBtn, false);
  SetActive(skipObj, false);
  SetActive(closeObj, false);
  ShowCrates(true);
  AnalyticsManager::Log("REWARDAD_MOREKEY");
}

// Hide gets here after the closing tween, or at once without one, so the win screen is set up only
// when the crates are hidden.
void RandomCratePanel::Deactive() {
  Panel::Deactive();
  GameController* game = GameController::Instance;
  if (ResultPanel::Instance && game) ResultPanel::Instance->SetUp(game->currentLevel, game->currentEarnedCoin);
}

}  // namespace quill
