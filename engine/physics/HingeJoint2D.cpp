/*
 * Builds a Box2D revolute joint from degree-valued fields and keeps its limits and motor current.
 * The base class calls Create on a rebuild; before a step, SettingsChanged compares the fields
 * with the remembered copy, and ApplyLive then edits the existing joint, so its reference angle
 * survives.
 */
#include "engine/physics/HingeJoint2D.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include "engine/reflect/Reflect.h"

namespace qm {

b2Joint* HingeJoint2D::Create(b2World& w, const Ends& ends) {
  b2RevoluteJointDef d;
  Connect(d, ends);
  // Makes the relative rotation at build time angle zero: 50 degrees here against 30 on the
  // connected body reads as 0.
  d.referenceAngle = ends.b->GetAngle() - ends.a->GetAngle();
  d.enableLimit = useLimits;
  // Sorted, as Box2D needs lower <= upper: 40 and -10 become -10 to 40.
  d.lowerAngle = std::min(lowerAngle, upperAngle) * Mathf::Deg2Rad;
  d.upperAngle = std::max(lowerAngle, upperAngle) * Mathf::Deg2Rad;
  d.enableMotor = useMotor;
  d.motorSpeed = motorSpeed * Mathf::Deg2Rad;
  d.maxMotorTorque = maxMotorTorque;
  return w.CreateJoint(&d);
}

bool HingeJoint2D::ApplyLive() {
  auto* j = static_cast<b2RevoluteJoint*>(joint());
  j->EnableLimit(useLimits);
  j->SetLimits(std::min(lowerAngle, upperAngle) * Mathf::Deg2Rad, std::max(lowerAngle, upperAngle) * Mathf::Deg2Rad);
  j->EnableMotor(useMotor);
  j->SetMotorSpeed(motorSpeed * Mathf::Deg2Rad);
  j->SetMaxMotorTorque(maxMotorTorque);
  // A sleeping body would not respond to a new motor or limit.
  j->GetBodyB()->SetAwake(true);
  return true;
}

bool HingeJoint2D::SettingsChanged() const { return !(Current() == built); }
void HingeJoint2D::RememberSettings() { built = Current(); }

float HingeJoint2D::jointAngle() const {
  auto* j = static_cast<b2RevoluteJoint*>(joint());
  return j ? j->GetJointAngle() * Mathf::Rad2Deg : 0;
}

float HingeJoint2D::jointSpeed() const {
  auto* j = static_cast<b2RevoluteJoint*>(joint());
  return j ? j->GetJointSpeed() * Mathf::Rad2Deg : 0;
}

QM_FIELDS_DERIVED(HingeJoint2D, Joint2D, useLimits, lowerAngle, upperAngle, useMotor, motorSpeed, maxMotorTorque)

}  // namespace qm
