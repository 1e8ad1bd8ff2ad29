/*
 * Gives one stop of the progress strip its frame and picture.
 */
#include "game/ui/MissionIcon.h"

#include "engine/reflect/Reflect.h"

namespace quill {
QM_FIELDS(MissionIcon, panelImg, iconImg, currentSprite, lockSprite, unlockSprite)

void MissionIcon::SetUp(int id, int, int current) {
  if (!panelImg) return;
  // With current at 2, ids 0 and 1 are played, 2 is current and 3 is locked. The type argument has
  // no effect.
  panelImg->SetSprite((id == current ? currentSprite : current < id ? lockSprite : unlockSprite).get());
  panelImg->SetNativeSize();
}

void MissionIcon::SetIcon(const std::shared_ptr<qm::Sprite>& sprite) {
  if (!iconImg) return;
  iconImg->SetSprite(sprite);
  iconImg->SetNativeSize();
}

}  // namespace quill
