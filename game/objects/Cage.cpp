/*
 * Plays out the rescue as one timed sequence, run once: key sound, a second's wait, the door
 * folding, then animation and cheer.
 */
#include "game/objects/Cage.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"

namespace quill {
QM_FIELDS_DERIVED(Cage, Princess, idle, open, openLight, sr, doorTransform, cageSFX, keySFX)

qm::Routine Cage::DoRescue() {
  // Marked before the first wait, so a second call during the sequence does nothing.
  if (isOpened) co_return;
  isOpened = true;
  PlayClip(keySFX, 1);
  co_await qm::WaitForSeconds(1);
  while (doorTransform && doorTransform->localScale.x > 0) {
    // From a full scale of 1, x shrinks by 0.2 a frame, about five frames.
    doorTransform->localScale = qm::Vec3::MoveTowards(doorTransform->localScale, {0, 1, 1}, FoldStep);
    co_await qm::NextFrame();
  }
  PlayClip(cageSFX, 1);
  if (anim && anim->state()) {
    anim->state()->SetAnimation(0, open, false);
    anim->state()->AddAnimation(0, openLight, true, 0);
  }
  PlayClip(joySFX, 1);
}

}  // namespace quill
