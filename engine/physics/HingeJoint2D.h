#pragma once
#include "engine/physics/Joint2D.h"

namespace qm {

// A pin both bodies turn about. The joint angle is this body's rotation relative to the
// connected one, counted from their relative rotation when the joint was built; limits are
// in degrees on that angle, the motor in degrees per second.
class HingeJoint2D final : public Joint2D {
 public:
  bool useLimits = false;
  float lowerAngle = 0;
  float upperAngle = 0;
  bool useMotor = false;
  float motorSpeed = 0;
  float maxMotorTorque = 10000;

  float jointAngle() const;
  float jointSpeed() const;

 protected:
  b2Joint* Create(b2World& w, const Ends& ends) override;
  bool ApplyLive() override;
  bool SettingsChanged() const override;
  void RememberSettings() override;

 private:
  struct Settings {
    bool useLimits = false;
    float lowerAngle = 0, upperAngle = 0;
    bool useMotor = false;
    float motorSpeed = 0, maxMotorTorque = 0;
    bool operator==(const Settings&) const = default;
  };
  Settings Current() const { return {useLimits, lowerAngle, upperAngle, useMotor, motorSpeed, maxMotorTorque}; }
  Settings built;
};

}  // namespace qm
