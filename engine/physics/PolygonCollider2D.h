#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace qm {

// One or more closed outlines (either winding, concave allowed, no self-crossing); each is
// split into convex pieces of at most eight corners.
class PolygonCollider2D final : public Collider2D {
 public:
  std::vector<std::vector<Vec2>> paths;

  // Replaces every outline with this one.
  void SetPoints(std::vector<Vec2> points) { paths = {std::move(points)}; }
  int pathCount() const { return static_cast<int>(paths.size()); }

 protected:
  void BuildShapes(const Affine2D& toBody) override;
  bool ShapeChanged() const override { return paths != builtPaths; }
  void RememberShape() override { builtPaths = paths; }

 private:
  std::vector<std::vector<Vec2>> builtPaths;
};

}  // namespace qm
