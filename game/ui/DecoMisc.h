#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace quill {

// A decoration that steps through its looks: each `Set(a)` moves `a` looks on, wrapping round.
class DecoMisc : public qm::Component {
 public:
  std::vector<qm::AssetRef<qm::Sprite>> sprites;
  qm::ObjectRef<qm::SpriteRenderer> sr;  // its own renderer when unset
  int counter = 0;

  void Set(int a);
};

}  // namespace quill
