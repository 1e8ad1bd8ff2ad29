/*
 * Moves a running counter and shows the sprite it lands on.
 */
#include "game/ui/DecoMisc.h"

#include "engine/reflect/Reflect.h"

namespace quill {
QM_FIELDS(DecoMisc, sprites, sr)
QM_METHODS(DecoMisc, Set)

void DecoMisc::Set(int a) {
  counter += a;
  if (sprites.empty()) return;
  const int n = static_cast<int>(sprites.size());
  // The remainder keeps its sign, so with 4 sprites a counter of -1 gives (-1 + 4) % 4 = 3.
  const int index = ((counter % n) + n) % n;
  qm::SpriteRenderer* renderer = sr ? sr.get() : gameObject->GetComponent<qm::SpriteRenderer>();
  if (renderer) renderer->SetSprite(sprites[static_cast<size_t>(index)].get());
}

}  // namespace quill
