/*
 * A circle collider that remembers the radius it was last built with, so that a change can be
 * noticed and rebuilt.
 */
#pragma once
#include "engine/physics/Collider2D.h"

namespace qm {

class CircleCollider2D final : public Collider2D {
 public:
  float radius = 0.5f;

 protected:
  void BuildShapes(const Affine2D& toBody) override;
  bool ShapeChanged() const override { return radius != builtRadius; }
  void RememberShape() override { builtRadius = radius; }

 private:
  float builtRadius = 0;
};

}  // namespace qm
