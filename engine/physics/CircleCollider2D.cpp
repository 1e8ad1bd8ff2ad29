/*
 * Builds one Box2D circle in body space, scaled by the larger axis so that it stays round.
 */
#include "engine/physics/CircleCollider2D.h"

#include <box2d/b2_circle_shape.h>

#include "engine/reflect/Reflect.h"

namespace qm {

void CircleCollider2D::BuildShapes(const Affine2D& toBody) {
  float r = radius * ScaleOf(toBody);
  // Written as a negation so that NaN is turned away too.
  if (!(r > 0)) return;
  b2CircleShape s;
  Vec3 c = toBody.Apply(offset);
  s.m_p = {c.x, c.y};
  s.m_radius = r;
  AddShape(s);
}

QM_FIELDS_DERIVED(CircleCollider2D, Collider2D, radius)

}  // namespace qm
