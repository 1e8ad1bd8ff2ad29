/*
 * Welds two bodies at the angle between them when the joint is built, rigidly or with a rotational
 * spring.
 */
#include "engine/physics/FixedJoint2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_weld_joint.h>
#include <box2d/b2_world.h>

#include "engine/reflect/Reflect.h"

namespace qm {

b2Joint* FixedJoint2D::Create(b2World& w, const Ends& ends) {
  b2WeldJointDef d;
  Connect(d, ends);
  d.referenceAngle = ends.b->GetAngle() - ends.a->GetAngle();
  if (frequency > 0) b2AngularStiffness(d.stiffness, d.damping, frequency, dampingRatio, ends.a, ends.b);
  return w.CreateJoint(&d);
}

bool FixedJoint2D::ApplyLive() {
  auto* j = static_cast<b2WeldJoint*>(joint());
  // Both stay zero unless the frequency is positive, which turns a springy weld rigid again when
  // the frequency is set to 0.
  float stiffness = 0, damping = 0;
  if (frequency > 0) b2AngularStiffness(stiffness, damping, frequency, dampingRatio, j->GetBodyA(), j->GetBodyB());
  j->SetStiffness(stiffness);
  j->SetDamping(damping);
  return true;
}

QM_FIELDS_DERIVED(FixedJoint2D, Joint2D, frequency, dampingRatio)

}  // namespace qm
