#pragma once
#include <cstdint>
#include <mutex>
#include <random>

#include "engine/platform/services/IAdNetwork.h"
#include "engine/platform/services/TaskThread.h"

namespace qm {

struct HouseAdSettings {
  double fillRate = 1.0;  // chance that a load finds an advert
  double initLatencySeconds = 0.2;
  double loadLatencySeconds = 0.5;
  double rewardedSeconds = 15.0;  // the video's countdown; the reward comes at its end
  double interstitialCloseDelaySeconds = 3.0;
  uint32_t seed = 1;  // of the fill draws
};

// The game's own adverts (other games, the shop) behind the same interface as an outside
// network, and behaving like one: loads take time and may find nothing, events come from its
// own thread, a full-screen advert is drawn by the UI layer from View() and closed by Close().
class HouseAdNetwork : public IAdNetwork {
 public:
  explicit HouseAdNetwork(HouseAdSettings settings = {});
  ~HouseAdNetwork() override;

  void Initialize(std::function<void()> done) override;
  void SetListener(std::function<void(const AdEvent&)> listener) override;
  void Load(AdFormat format) override;
  bool IsReady(AdFormat format) const override;
  bool Show(AdFormat format) override;
  void HideBanner() override;
  bool IsBannerVisible() const override;
  FullScreenAdView View() const override;
  bool Close() override;

 private:
  enum class Slot { Empty, Loading, Ready };
  Slot& SlotOf(AdFormat format) { return slots[static_cast<int>(format)]; }
  const Slot& SlotOf(AdFormat format) const { return slots[static_cast<int>(format)]; }
  double SecondsShown() const;
  void Raise(AdEvent event);  // from the worker only

  HouseAdSettings settings;
  mutable std::mutex mutex;
  std::function<void(const AdEvent&)> listener;
  Slot slots[3] = {Slot::Empty, Slot::Empty, Slot::Empty};
  std::mt19937 rng;
  bool isBannerVisible = false;
  bool isShowing = false;
  AdFormat showingFormat = AdFormat::Interstitial;
  double shownAt = 0.0;
  bool isRewardEarned = false;
  uint64_t showToken = 0;  // a pending reward belongs to one showing only
  TaskThread worker;       // last: stops before the state it reads goes away
};

}  // namespace qm
