/*
 * Routes clip events by name to handlers that drive character animations, sounds, the answer
 * buttons and the camera shake. Awake gathers the controllers once, and animation events pick one
 * by its index in that list. Events with other names are ignored.
 */
#include "game/modes/AnimationManager.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "game/fx/CameraShake.h"
#include "game/fx/SoundManager.h"
#include "game/modes/ChoiceManager.h"

namespace quill {
QM_TYPE(AnimationManager)

void AnimationManager::Awake() {
  ctrs.clear();
  // The order of this list is what the events' int refers to, so reordering the characters changes
  // which one an event drives.
  for (qm::Component* c : gameObject->GetComponentsInChildren<qm::Component>(true))
    if (dynamic_cast<IAnimController*>(c)) ctrs.emplace_back(c);
}

void AnimationManager::OnClipEvent(const qm::ClipEvent& e) {
  if (e.name == "SetAnimation") SetAnimation(e);
  else if (e.name == "AddAnimation") AddAnimation(e);
  else if (e.name == "PlaySFX") PlaySFX(e);
  else if (e.name == "ShowButton") ShowButton();
  else if (e.name == "Shake") Shake(e);
}

IAnimController* AnimationManager::Controller(int index) const {
  if (index < 0 || index >= static_cast<int>(ctrs.size())) return nullptr;
  // A destroyed controller yields null but keeps its slot, so the indices of the others do not
  // shift.
  return dynamic_cast<IAnimController*>(ctrs[static_cast<size_t>(index)].get());
}

void AnimationManager::SetAnimation(const qm::ClipEvent& e) {
  if (IAnimController* c = Controller(e.intValue)) c->PlayAnim(e.stringValue, e.floatValue == 1);
}

void AnimationManager::AddAnimation(const qm::ClipEvent& e) {
  if (IAnimController* c = Controller(e.intValue)) c->AddAnim(e.stringValue, e.floatValue == 1);
}

void AnimationManager::PlaySFX(const qm::ClipEvent& e) {
  if (SoundManager* sound = SoundManager::Instance) sound->PlaySFX(e.objectValue, e.floatValue);
}

void AnimationManager::ShowButton() {
  if (auto* riddle = GetComponentInParent<ChoiceManager>()) riddle->ShowButton();
}

void AnimationManager::Shake(const qm::ClipEvent& e) {
  if (CameraShake* shake = CameraShake::Instance) {
    shake->shakeTimer = e.floatValue;
    // The cast comes before the division to keep the fraction: 25 gives 0.25, not 0.
    shake->shakePower = static_cast<float>(e.intValue) / 100;
  }
}

}  // namespace quill
