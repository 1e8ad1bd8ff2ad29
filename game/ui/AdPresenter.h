#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/AdvertPanel.h"

namespace quill {

// Brings the ad network's full-screen adverts onto the screen. It watches the network every
// frame (it stays active while its panel is hidden): an advert that opens opens the panel on
// top of everything, and the panel closes once the network reports the advert closed, so the
// next advert can open. The level stands still under an advert, as a phone pauses a game
// behind an outside network's advert; the countdown itself is the network's, in real time.
class AdPresenter : public qm::Component {
 public:
  qm::ObjectRef<AdvertPanel> panel;

  // The panel is not among the panel manager's: it is prepared here.
  void Awake() override;
  void Update() override;

  bool IsPresenting() const { return isPresenting; }

 private:
  void Begin();
  void End();
  void HoldGameTime();

  bool isPresenting = false;
  float resumeTimeScale = 1;  // what the game's time ran at under the advert
};

}  // namespace quill
