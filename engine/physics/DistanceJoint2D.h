#pragma once
#include "engine/physics/Joint2D.h"

namespace qm {

// Keeps the anchors `distance` apart, or at most that far with `maxDistanceOnly` (a rope).
class DistanceJoint2D final : public Joint2D {
 public:
  // Its far end sits where `connectedAnchor` says, so the two ends can be apart.
  DistanceJoint2D() { autoConfigureConnectedAnchor = false; }
  float distance = 1;
  // On: `distance` is measured between the anchors when the joint is built.
  bool autoConfigureDistance = true;
  bool maxDistanceOnly = false;

 protected:
  b2Joint* Create(b2World& w, const Ends& ends) override;
  bool ApplyLive() override;
  bool SettingsChanged() const override { return distance != builtDistance || maxDistanceOnly != builtMaxOnly; }
  void RememberSettings() override {
    builtDistance = distance;
    builtMaxOnly = maxDistanceOnly;
  }

 private:
  float builtDistance = 0;
  bool builtMaxOnly = false;
};

}  // namespace qm
