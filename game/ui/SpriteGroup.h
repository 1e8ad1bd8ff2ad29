#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"

namespace quill {

// A set of interchangeable looks for a decoration; each user picks one at random.
class SpriteGroup : public qm::Component {
 public:
  std::vector<qm::AssetRef<qm::Sprite>> sprites;
  // None when the group is empty.
  std::shared_ptr<qm::Sprite> Get() const;
};

}  // namespace quill
