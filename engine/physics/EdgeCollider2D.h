#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace qm {

// An open line through `points`, solid from both sides; `isLoop` closes it back to the
// first point. A positive edge radius gives it thickness.
class EdgeCollider2D final : public Collider2D {
 public:
  std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};
  float edgeRadius = 0;
  bool isLoop = false;

 protected:
  void BuildShapes(const Affine2D& toBody) override;
  bool ShapeChanged() const override {
    return points != builtPoints || edgeRadius != builtEdgeRadius || isLoop != builtLoop;
  }
  void RememberShape() override {
    builtPoints = points;
    builtEdgeRadius = edgeRadius;
    builtLoop = isLoop;
  }

 private:
  std::vector<Vec2> builtPoints;
  float builtEdgeRadius = 0;
  bool builtLoop = false;
};

}  // namespace qm
