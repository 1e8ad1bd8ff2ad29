/*
 * Maps the four corners of a box to body space and hands them on as a polygon.
 */
#include "engine/physics/BoxCollider2D.h"
#include "engine/reflect/Reflect.h"

namespace qm {

void BoxCollider2D::BuildShapes(const Affine2D& toBody) {
  Vec2 h = size * 0.5f;
  const Vec2 corners[4] = {offset + Vec2{-h.x, -h.y}, offset + Vec2{h.x, -h.y}, offset + Vec2{h.x, h.y},
                           offset + Vec2{-h.x, h.y}};
  std::vector<Vec2> pts;
  for (Vec2 c : corners) pts.push_back(toBody.Apply(c));
  // The radius grows with the larger axis: 0.1 under a scale of 2 by 3 becomes 0.3.
  AddPolygon(pts, edgeRadius * ScaleOf(toBody));
}

QM_FIELDS_DERIVED(BoxCollider2D, Collider2D, size, edgeRadius)

}  // namespace qm
