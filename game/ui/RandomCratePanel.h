#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"
#include "game/ui/PrizeInfo.h"

namespace quill {

class RandomCrateButton;
class UISkeleton;

// The bonus game after a win with three saved keys: the prizes hide in closed crates in a new
// order each time and the player opens three with the keys; a rewarded advert gives three more
// keys. The win screen follows when it closes.
class RandomCratePanel : public Panel {
 public:
  static inline RandomCratePanel* Instance = nullptr;
  std::vector<PrizeInfo> prizeInfos;  // the last one is the best prize
  // Given in place of a prize that cannot be given now (a skin already owned).
  int fallbackCash = 100;
  qm::AssetRef<qm::Sprite> fallbackIcon;
  std::vector<qm::ObjectRef<RandomCrateButton>> buttons;
  std::vector<qm::ObjectRef<qm::Image>> keys;
  qm::ObjectRef<qm::GameObject> keyObj, openMoreBtn, skipObj, closeObj;
  qm::ObjectRef<qm::Text> totalKeyText, bestPrizeText;
  qm::ObjectRef<UISkeleton> anim;  // the banner
  std::vector<std::string> openSFXs;
  std::string keySFX;
  qm::Color defaultColor;
  qm::Vec3 defaultScale{1, 1, 1};
  int totalKey = 3;
  int totalOpen = 0;
  int count = 0;
  bool didUseAd = false;

  void PostInit() override { Instance = this; }
  // A panel that was never shown never wakes, so it lets go in its destructor.
  ~RandomCratePanel() override {
    if (Instance == this) Instance = nullptr;
  }
  void SetUp();
  bool OnSelect(RandomCrateButton* button);
  void UpdateKey();
  void SelectMore();
  void Deactive() override;

  // The prizes dealt this time: the table with every prize that cannot be given swapped for
  // the fallback coins.
  std::vector<PrizeInfo> Offered() const;

 private:
  qm::Routine DoKeyIn(size_t k);
  void GrantMoreKeys();
  void ShowCrates(bool isPickable);
};

}  // namespace quill
