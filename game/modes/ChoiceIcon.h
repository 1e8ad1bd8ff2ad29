#pragma once
#include <vector>

#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"

namespace quill {

// A riddle's two icon lists, indexed by the button's place in the riddle's button list: the
// pictures while the player may answer, and the greyed ones once an answer is given.
struct ChoiceIcon {
  std::vector<qm::AssetRef<qm::Sprite>> icons;
  std::vector<qm::AssetRef<qm::Sprite>> disableIcons;
};

}  // namespace quill
