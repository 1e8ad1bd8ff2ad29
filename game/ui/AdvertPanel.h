#pragma once
#include "engine/platform/services/IAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/Panel.h"

namespace quill {

// The full-screen house advert: its picture, a countdown ring and line, and the close button.
// The advert presenter opens it while the network has an advert up and hands it what the
// network shows each frame; the panel only draws that and passes the close on.
class AdvertPanel : public Panel {
 public:
  qm::ObjectRef<qm::Text> statusText, countdownText;
  qm::ObjectRef<qm::Image> countdownRing;
  qm::ObjectRef<qm::GameObject> countdownObj;
  qm::ObjectRef<qm::Button> closeButton;

  // A fresh advert: the ring starts full again.
  void Open();
  void Present(const qm::FullScreenAdView& view);
  // The close button. A rewarded video closed before its countdown ends pays nothing; the
  // network decides that, the panel only asks.
  void CloseAdvert();
  // The back key is the close button, and does nothing while the close is not offered.
  void OnBack() override;

  bool IsCloseOffered() const { return isCloseOffered; }

 private:
  double countdownLength = 0;  // the longest wait seen in this advert: the ring's full turn
  bool isCloseOffered = false;
};

}  // namespace quill
