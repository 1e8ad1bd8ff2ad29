#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "game/services/IAdsController.h"

namespace quill {

class MasterControl;
class Panel;

// Decides when an interstitial may be shown, keeps the banner on screen and brokers rewarded
// videos over a chain of ad networks (its active child objects, first = primary). It lives
// under the services object; the networks report to it on the main thread only.
//
// An interstitial is allowed once the player has unlocked enough of the normal mode, and then
// after a number of level set-ups or seconds that grow with the player's progress (the rule
// tables below, which the remote configuration may replace).
class MasterAdsController : public qm::Component {
 public:
  static constexpr const char* TimeToShowAdsKey = "TimeToShowAds";
  static constexpr const char* CountGameKey = "CountGameToShowAds";
  static constexpr const char* LevelRuleKey = "AdSetting_level";
  static constexpr const char* PlayRuleKey = "AdSetting_play";
  static constexpr const char* TimeRuleKey = "AdSetting_time_normal";
  static constexpr const char* RewardTimeKey = "AdSetting_time_reward";

  std::vector<qm::ObjectRef<IAdsController>> adsControllers;
  qm::ObjectRef<IAdsController> currentLoadedBannerCtr, currentLoadedInterstitialCtr, currentLoadedRewardCtr;
  bool isInit = false;
  bool showBanner = false, showInterstitial = false, showReward = false;
  float bannerAdWaitTime = 0, rewardedAdWaitTime = 0;
  qm::ObjectRef<Panel> currentPanel;
  bool canShow = false;
  bool chk = false, chk2 = false;
  bool isReward = false;
  std::vector<int> levelRule, playRule, normalTimeRule;
  int adSetting_time_reward = 15;
  qm::ObjectRef<MasterControl> master;  // given by the services object

  void Init();
  void Update() override;
  void FixedUpdate() override;

  // Reads the rule tables from the store; a table that does not hold a whole number for
  // every tier keeps its default.
  void LoadRule();
  bool isAllowShowInter() const;
  // True when an interstitial is queued; `panel` resumes (ShowAfterAd) once it has ended.
  bool ShowInterstitial(Panel* panel);
  // From a network: the interstitial ended, shown (true) or not.
  void InterstitialCallback(bool showResult);
  bool ShowBanner();
  void HideBanner();
  void ShowRewardedVideo();
  // From a network: the reward was earned / the video ended without a reward (or never came).
  void OnRewardSuccess();
  void OnRewardFail();

  // Loads go to the primary network, and only when nothing of that kind is loaded.
  void LoadBanner();
  void LoadInterstitial();
  void LoadRewardedVideo();

  int CountGame() const;

 private:
  IAdsController* Primary() const { return adsControllers.empty() ? nullptr : adsControllers.front().get(); }
  void StampReward();
  void ResetCountGame();
  static qm::DateTime TimeToShowAds();
  static void SetTimeToShowAds(qm::DateTime t);
};

}  // namespace quill
