/*
 * Picks a sprite to suit the backdrop: Start reads the backdrop's name once, GroupFor turns it
 * into an index, and Apply draws a sprite from that group.
 */
#include "game/ui/DecoWindow.h"

#include "engine/reflect/Reflect.h"
#include "game/fx/BackGroundCastle.h"
#include "game/ui/SpriteGroup.h"

namespace quill {
QM_FIELDS(DecoWindow, groups, sr)

int DecoWindow::GroupFor(const std::string& bgName) {
  if (bgName == "forest") return 0;
  if (bgName == "castle") return 1;
  if (bgName == "castle2") return 2;
  if (bgName == "cold") return 3;
  return -1;
}

void DecoWindow::Start() {
  if (BackGroundCastle::Instance) Apply(BackGroundCastle::Instance->bgName);
}

void DecoWindow::Apply(const std::string& bgName) {
  const int g = GroupFor(bgName);
  // An unknown theme (-1), a list too short for the index or an unset group leaves the authored
  // sprite.
  if (g < 0 || g >= static_cast<int>(groups.size()) || !groups[static_cast<size_t>(g)]) return;
  auto sprite = groups[static_cast<size_t>(g)]->Get();
  qm::SpriteRenderer* renderer = sr ? sr.get() : gameObject->GetComponent<qm::SpriteRenderer>();
  if (renderer && sprite) renderer->SetSprite(sprite);
}

}  // namespace quill
