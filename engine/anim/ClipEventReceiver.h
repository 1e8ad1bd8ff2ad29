#pragma once
#include "engine/anim/ClipData.h"

namespace qm {

// A component beside a ClipAnimator that hears the events its clips fire.
class ClipEventReceiver {
 public:
  virtual ~ClipEventReceiver() = default;
  virtual void OnClipEvent(const ClipEvent& e) = 0;
};

}  // namespace qm
