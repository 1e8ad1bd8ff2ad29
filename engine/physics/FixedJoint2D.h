#pragma once
#include "engine/physics/Joint2D.h"

namespace qm {

// Holds the two bodies in their relative pose when built; a frequency above zero makes the
// hold springy.
class FixedJoint2D final : public Joint2D {
 public:
  float frequency = 0;
  float dampingRatio = 0;

 protected:
  b2Joint* Create(b2World& w, const Ends& ends) override;
  bool ApplyLive() override;
  bool SettingsChanged() const override { return frequency != builtFrequency || dampingRatio != builtDamping; }
  void RememberSettings() override {
    builtFrequency = frequency;
    builtDamping = dampingRatio;
  }

 private:
  float builtFrequency = 0;
  float builtDamping = 0;
};

}  // namespace qm
