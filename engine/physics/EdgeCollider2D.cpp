/*
 * Turns neighbouring points into separate Box2D edges in body space.
 */
#include "engine/physics/EdgeCollider2D.h"

#include <box2d/b2_common.h>
#include <box2d/b2_edge_shape.h>

#include "engine/reflect/Reflect.h"

namespace qm {

void EdgeCollider2D::BuildShapes(const Affine2D& toBody) {
  // Separate two-sided segments: Box2D's chains collide from one side only.
  size_t n = points.size();
  if (n < 2) return;
  // Three points give two segments, or three when looped; two points stay one, as closing them
  // would only repeat it.
  size_t segments = isLoop && n > 2 ? n : n - 1;
  float r = edgeRadius * ScaleOf(toBody);
  for (size_t i = 0; i < segments; ++i) {
    Vec3 a = toBody.Apply(offset + points[i]);
    Vec3 b = toBody.Apply(offset + points[(i + 1) % n]);
    // Measured after scaling, so distinct points can still end up too close and lose their
    // segment.
    if ((Vec2(b) - Vec2(a)).Magnitude() < b2_linearSlop) continue;
    b2EdgeShape s;
    s.SetTwoSided({a.x, a.y}, {b.x, b.y});
    if (r > 0) s.m_radius = r;
    AddShape(s);
  }
}

QM_FIELDS_DERIVED(EdgeCollider2D, Collider2D, points, edgeRadius, isLoop)

}  // namespace qm
