/*
 * Turns each outline in paths into convex body-space polygons and passes them to AddPolygon one at
 * a time.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <box2d/b2_settings.h>

#include "engine/physics/PolygonDecomposition.h"
#include "engine/reflect/Reflect.h"

namespace qm {

void PolygonCollider2D::BuildShapes(const Affine2D& toBody) {
  for (const auto& path : paths) {
    std::vector<Vec2> outline;
    outline.reserve(path.size());
    // The offset is in the collider's own space, so it is added before the transform.
    for (Vec2 p : path) outline.push_back(toBody.Apply(offset + p));
    for (const auto& piece : polygon::Decompose(outline, b2_maxPolygonVertices)) AddPolygon(piece, 0);
  }
}

QM_FIELDS_DERIVED(PolygonCollider2D, Collider2D, paths)

}  // namespace qm
