#pragma once
#include "engine/physics/Collider2D.h"

namespace qm {

// A box; a positive edge radius rounds its corners and grows it by that radius.
class BoxCollider2D final : public Collider2D {
 public:
  Vec2 size{1, 1};
  float edgeRadius = 0;

 protected:
  void BuildShapes(const Affine2D& toBody) override;
  bool ShapeChanged() const override { return size != builtSize || edgeRadius != builtEdgeRadius; }
  void RememberShape() override {
    builtSize = size;
    builtEdgeRadius = edgeRadius;
  }

 private:
  Vec2 builtSize{};
  float builtEdgeRadius = 0;
};

}  // namespace qm
