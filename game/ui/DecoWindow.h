#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

namespace quill {

class SpriteGroup;

// A castle window (or other decoration) that matches the level's backdrop: a random look from
// the group of the backdrop's theme.
class DecoWindow : public qm::Component {
 public:
  std::vector<qm::ObjectRef<SpriteGroup>> groups;  // forest, castle, castle2, cold
  qm::ObjectRef<qm::SpriteRenderer> sr;            // its own renderer when unset

  void Start() override;
  // The group for a theme name; -1 keeps the authored look.
  static int GroupFor(const std::string& bgName);
  void Apply(const std::string& bgName);
};

}  // namespace quill
