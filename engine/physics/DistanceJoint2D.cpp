/*
 * Builds a Box2D distance joint from the authored settings and later pushes changes into the live
 * one.
 */
#include "engine/physics/DistanceJoint2D.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_common.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_world.h>

#include "engine/reflect/Reflect.h"

namespace qm {

b2Joint* DistanceJoint2D::Create(b2World& w, const Ends& ends) {
  b2DistanceJointDef d;
  Connect(d, ends);
  // Overwrites the authored distance: anchors at (0,0) and (3,4) store 5, which ApplyLive then
  // uses.
  if (autoConfigureDistance)
    distance = (ends.a->GetWorldPoint(d.localAnchorA) - ends.b->GetWorldPoint(d.localAnchorB)).Length();
  float len = std::max(distance, b2_linearSlop);
  d.length = len;
  d.maxLength = len;
  d.minLength = maxDistanceOnly ? 0 : len;
  return w.CreateJoint(&d);
}

bool DistanceJoint2D::ApplyLive() {
  auto* j = static_cast<b2DistanceJoint*>(joint());
  float len = std::max(distance, b2_linearSlop);
  // Widen before narrowing so the length always lies between the limits.
  j->SetMaxLength(std::max(len, j->GetMaxLength()));
  j->SetMinLength(maxDistanceOnly ? 0 : len);
  j->SetLength(len);
  // Shrinking from 5 to 2, the maximum stays 5 until here; growing from 2 to 5, it was already
  // raised above.
  j->SetMaxLength(len);
  j->GetBodyB()->SetAwake(true);
  return true;
}

QM_FIELDS_DERIVED(DistanceJoint2D, Joint2D, distance, autoConfigureDistance, maxDistanceOnly)

}  // namespace qm
