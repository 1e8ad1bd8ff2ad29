/*
 * Draws one sprite at random from a reflected list.
 */
#include "game/ui/SpriteGroup.h"

#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"

namespace quill {
QM_FIELDS(SpriteGroup, sprites)

std::shared_ptr<qm::Sprite> SpriteGroup::Get() const {
  // Without this, the draw below would index an empty vector.
  if (sprites.empty()) return nullptr;
  return sprites[static_cast<size_t>(qm::Random::Range(0, static_cast<int>(sprites.size())))].get();
}

}  // namespace quill
