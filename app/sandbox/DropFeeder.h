#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/reflect/Assets.h"
#include "engine/render/MetaballRenderer.h"

namespace qm {

// Pours a body of liquid for the sandbox scene: at start it makes `count` drops (a circle
// body each, tagged "Metaball_liquid") in a loose grid filling `area` around its position, and
// every frame hands their positions to `surface` to draw as one liquid.
class DropFeeder : public Component {
 public:
  ObjectRef<MetaballRenderer> surface;
  int count = 300;
  float dropRadius = 0.045f;
  Vec2 area{2, 1};
  AssetRef<PhysicsMaterial2D> material;  // none: the default surface

  void Start() override;
  void LateUpdate() override;

 private:
  std::vector<ObjectRef<GameObject>> drops;
  std::vector<Vec2> positions;
};

}  // namespace qm
