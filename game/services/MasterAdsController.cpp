/*
 * Runs the game's adverts through flags that requests and network reports raise and the frame
 * loops act on. Init links the active child networks into a chain and reads the rules, so it has
 * to come before any request. A request raises a show flag; Update passes it to the network held
 * in the matching currentLoaded reference. When an interstitial ends, InterstitialCallback raises
 * further flags, on which Update resumes the waiting panel and FixedUpdate restarts the count and
 * the clock. The count lives in MasterControl and the store, the clock in the store alone.
 */
#include "game/services/MasterAdsController.h"

#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/MasterControl.h"
#include "game/progress/PrefInfo.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/LocalNotificationManager.h"
#include "game/ui/AdPanel.h"
#include "game/ui/Panel.h"
#include "game/ui/UINoInternetPanel.h"

namespace quill {
QM_TYPE(IAdsController)
QM_TYPE(MasterAdsController)

namespace {
constexpr int kTiers = 4;  // the level table's fifth entry is not used
constexpr float kBannerWait = 4;
constexpr float kRewardWait = 0.5f;

qm::KeyValueStore& Store() { return qm::KeyValueStore::Default(); }

// "3,15,35,60,100" → {3, 15, 35, 60, 100}; nothing unless every part is a whole number and
// there is one for each tier.
std::vector<int> ParseTable(const std::string& text) {
  std::vector<int> out;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) {
    size_t used = 0;
    try {
      out.push_back(std::stoi(part, &used));
    } catch (const std::exception&) {
      // stoi throws for a part without a number and for one too large for an int; either one
      // rejects the whole table.
      return {};
    }
    // stoi stops at the first character it cannot use: "15x" leaves used at 2 and is rejected for
    // the x, while "15 " passes.
    if (part.find_first_not_of(" ", used) != std::string::npos) return {};
  }
  return out.size() >= kTiers ? out : std::vector<int>{};
}

std::vector<int> ReadTable(const char* key, const char* fallback) {
  std::vector<int> table = ParseTable(Store().GetString(key, fallback));
  if (table.empty()) {
    qm::Log::Warn(std::string("ad rules: ") + key + " is not a list of " + std::to_string(kTiers) + " whole numbers; using " + fallback);
    table = ParseTable(fallback);
  }
  return table;
}

void SetReminderBlock(bool isAd) {
  if (LocalNotificationManager::Instance) LocalNotificationManager::Instance->isAd = isAd;
}
}  // namespace

void MasterAdsController::Init() {
  Store().DeleteKey(TimeToShowAdsKey);
  // Starts the clock at launch, so the time rule makes the player wait from here and not from the
  // last session's advert.
  SetTimeToShowAds(qm::Clock::Now());
  adsControllers.clear();
  IAdsController* previous = nullptr;
  for (int i = 0; i < gameObject->childCount(); ++i) {
    qm::GameObject* child = gameObject->GetChild(i);
    if (!child->activeInHierarchy()) continue;
    auto* ctr = child->GetComponent<IAdsController>();
    if (!ctr) continue;
    if (previous) previous->SetNext(ctr);
    adsControllers.emplace_back(ctr);
    previous = ctr;
    // The callback only raises a flag. A network that is ready at once would otherwise start
    // loading before the following networks have been linked behind it.
    ctr->Init(this, [this] { isInit = true; });
  }
  LoadRule();
}

void MasterAdsController::LoadRule() {
  levelRule = ReadTable(LevelRuleKey, "3,15,35,60,100");
  playRule = ReadTable(PlayRuleKey, "3,2,2,2,2");
  normalTimeRule = ReadTable(TimeRuleKey, "45,45,50,55,55");
  adSetting_time_reward = Store().GetInt(RewardTimeKey, 15);
}

void MasterAdsController::Update() {
  const float dt = qm::Time::deltaTime;
  if (isInit) {
    if (IAdsController* primary = Primary()) {
      primary->LoadInterstitial();
      primary->LoadRewardedVideo();
    }
    ShowBanner();
    isInit = false;
  }
  if (canShow) {
    canShow = false;
    if (Panel* panel = currentPanel.get()) {
      // Cleared before the panel resumes, so that a new interstitial requested from within
      // ShowAfterAd keeps the panel it sets.
      currentPanel = nullptr;
      panel->ShowAfterAd();
    }
  }
  if (showBanner) {
    bannerAdWaitTime += dt;
    // The banner waits the full 4 s even if one is loaded sooner. With none reported as loaded by
    // then, the last network in the chain is asked to show its own.
    if (bannerAdWaitTime >= kBannerWait) {
      showBanner = false;
      bannerAdWaitTime = 0;
      if (IAdsController* loaded = currentLoadedBannerCtr.get())
        loaded->ShowBanner();
      else if (!adsControllers.empty() && adsControllers.back())
        adsControllers.back()->ShowBanner();
    }
  }
  // There is no time limit here: the request stays up until a network has an advert loaded or
  // InterstitialCallback ends it.
  if (showInterstitial) {
    if (IAdsController* loaded = currentLoadedInterstitialCtr.get()) {
      showInterstitial = false;
      currentLoadedInterstitialCtr = nullptr;
      loaded->ShowInterstitial();
    }
  }
  if (showReward) {
    if (IAdsController* loaded = currentLoadedRewardCtr.get()) {
      loaded->ShowRewardedVideo();
      showReward = false;
      StampReward();
      currentLoadedRewardCtr = nullptr;
    } else {
      // With no video loaded, the request gets half a second of waiting and is then given up: the
      // player is told if the internet is down, and OnRewardFail informs the game and asks for a
      // new load.
      rewardedAdWaitTime += dt;
      if (rewardedAdWaitTime > kRewardWait) {
        rewardedAdWaitTime = 0;
        showReward = false;
        if (MasterControl* m = master.get())
          m->CheckInternet([](bool isOnline) {
            if (!isOnline && UINoInternetPanel::instance) UINoInternetPanel::instance->SetUp();
          });
        OnRewardFail();
      }
    }
  }
}

// Both outcomes restart the clock and the count, so a failed interstitial also has to be waited
// for anew; only one that was shown is logged as an event.
void MasterAdsController::FixedUpdate() {
  if (chk) {
    chk = false;
    SetTimeToShowAds(qm::Clock::Now());
    AnalyticsManager::Log("ADS_INTERSTITIAL");
    ResetCountGame();
  }
  if (chk2) {
    chk2 = false;
    SetTimeToShowAds(qm::Clock::Now());
    ResetCountGame();
  }
}

int MasterAdsController::CountGame() const { return master ? master->countGame : 0; }

void MasterAdsController::ResetCountGame() {
  if (master) master->countGame = 0;
  Store().SetInt(CountGameKey, 0);
}

qm::DateTime MasterAdsController::TimeToShowAds() {
  const std::string text = Store().GetString(TimeToShowAdsKey, "");
  // Absent (an interstitial is under way) or unreadable: long ago, so the time rule allows.
  return qm::DateTime::ParseIso(text).value_or(qm::DateTime::Make(1990, 1, 1));
}

void MasterAdsController::SetTimeToShowAds(qm::DateTime t) { Store().SetString(TimeToShowAdsKey, t.ToIsoString()); }

// Picks a tier by progress, then allows the advert on either enough games or enough seconds. With
// the default tables and 21 levels unlocked, lvl is 20: past 3 and 15 but below 35, so tier 1,
// which needs 2 games or 45 s. Below level 3 neither rule is tried.
bool MasterAdsController::isAllowShowInter() const {
  const int lvl = PrefInfo::GetTotalUnlockedLevel(0) - 1;
  // Tiers run from 0 to 3, so each table needs four entries before it is indexed; before LoadRule
  // has run they are empty and the answer is no.
  if (levelRule.size() < kTiers || playRule.size() < kTiers || normalTimeRule.size() < kTiers) return false;
  if (lvl < levelRule[0]) return false;
  const int tier = lvl < levelRule[1] ? 0 : lvl < levelRule[2] ? 1 : lvl < levelRule[3] ? 2 : 3;
  const double wait = normalTimeRule[static_cast<size_t>(tier)] + (isReward ? adSetting_time_reward : 0);
  if (CountGame() >= playRule[static_cast<size_t>(tier)]) return true;
  return qm::Clock::Now().SecondsSince(TimeToShowAds()) >= wait;
}

bool MasterAdsController::ShowInterstitial(Panel* panel) {
  // Only a queued interstitial blocks the reminders: a refused request ends there, and
  // nothing would lower the flag again for a player who never gets one.
  if (!isAllowShowInter()) return false;
  SetReminderBlock(true);
  // While the key is absent TimeToShowAds reads as 1990; FixedUpdate writes a new time once the
  // network has reported the end.
  Store().DeleteKey(TimeToShowAdsKey);
  currentPanel = panel;
  showInterstitial = true;
  if (!currentLoadedInterstitialCtr) LoadInterstitial();
  return true;
}

// Raises flags and leaves the work to the frame loops. Clearing isReward takes the extra seconds
// after a rewarded video off the next wait.
void MasterAdsController::InterstitialCallback(bool showResult) {
  if (currentPanel) canShow = true;
  isReward = false;
  // The request has ended either way; a later load must not bring up an advert nobody asked for.
  showInterstitial = false;
  if (showResult)
    chk = true;
  else
    chk2 = true;
  SetReminderBlock(false);
}

bool MasterAdsController::ShowBanner() {
  showBanner = true;
  if (!currentLoadedBannerCtr) LoadBanner();
  return true;
}

void MasterAdsController::HideBanner() {
  if (IAdsController* primary = Primary()) primary->HideBanner();
  if (AdPanel::Instance) AdPanel::Instance->Hide();
}

void MasterAdsController::ShowRewardedVideo() {
  showReward = true;
  if (currentLoadedRewardCtr)
    StampReward();
  else
    LoadRewardedVideo();
}

// The stamp lies ahead of now and isReward lengthens the wait as well. With the defaults in tier 0
// the time rule opens 15 + 45 + 15 = 75 s after this call; the count rule is not affected.
void MasterAdsController::StampReward() {
  isReward = true;
  SetTimeToShowAds(qm::Clock::Now().AddSeconds(adSetting_time_reward));
}

void MasterAdsController::OnRewardSuccess() {
  if (MasterControl* m = master.get()) m->OnRewardedAd();
  LoadRewardedVideo();
}

void MasterAdsController::OnRewardFail() {
  if (MasterControl* m = master.get()) m->OnFail();
  LoadRewardedVideo();
}

void MasterAdsController::LoadBanner() {
  if (IAdsController* primary = Primary(); primary && !currentLoadedBannerCtr) primary->LoadBanner();
}

// Asks the primary network only; a failed load is passed along the chain by the networks
// themselves.
void MasterAdsController::LoadInterstitial() {
  if (IAdsController* primary = Primary(); primary && !currentLoadedInterstitialCtr) primary->LoadInterstitial();
}

void MasterAdsController::LoadRewardedVideo() {
  if (IAdsController* primary = Primary(); primary && !currentLoadedRewardCtr) primary->LoadRewardedVideo();
}

}  // namespace quill
