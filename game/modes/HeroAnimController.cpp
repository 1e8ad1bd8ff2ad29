/*
 * Plays clips on track 0 of one skeleton: PlayAnim replaces the current clip, AddAnim queues one
 * behind it. Both do nothing while the skeleton or its state is absent.
 */
#include "game/modes/HeroAnimController.h"

#include "engine/reflect/Reflect.h"

namespace quill {
QM_FIELDS(HeroAnimController, anim)

void HeroAnimController::Awake() {
  if (!anim) anim = GetComponent<qm::SkeletonAnimation>();
}

void HeroAnimController::PlayAnim(const std::string& ani, bool loop) {
  if (anim && anim->state()) anim->state()->SetAnimation(0, ani, loop);
}

void HeroAnimController::AddAnim(const std::string& ani, bool loop) {
  if (anim && anim->state()) anim->state()->AddAnimation(0, ani, loop, 0);
}

}  // namespace quill
