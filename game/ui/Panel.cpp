#include "game/ui/Panel.h"

#include "engine/reflect/Reflect.h"
#include "game/fx/SoundManager.h"
#include "game/ui/BackButtonController.h"

namespace quill {
QM_TYPE(Panel)
QM_METHODS(Panel, Show, Hide, Close, Deactive, Active)

void Panel::Init() {
  ani = gameObject->GetComponent<qm::PanelTween>();
  _transform = transform;
  PostInit();
}

// The pop-up sounds belong to the panel's animation: a panel built without one (a bare panel
// made in code) opens and closes silently.
void Panel::PlayPanelSound(bool isOpening) {
  if (!ani || !SoundManager::Instance) return;
  SoundManager::Instance->PlaySFX(isOpening ? SFX::popUpOpen : SFX::popUpClose, 0.5f);
}

void Panel::Show() {
  PlayPanelSound(true);
  Active();
}

void Panel::Active() {
  if (BackButtonController::Instance) BackButtonController::Instance->Register(this, overrideBack);
  const bool wasShowing = gameObject->activeSelf();
  gameObject->SetActive(true);
  // Reopened while its closing tween runs: open again instead of vanishing at its end.
  if (wasShowing && ani && ani->isActiveAndEnabled()) ani->Play("open");
  overrideBack = false;
}

void Panel::Hide() {
  PlayPanelSound(false);
  if (BackButtonController::Instance) BackButtonController::Instance->UnRegister(this);
  if (ani && ani->isActiveAndEnabled())
    ani->Play("close", [this] { Deactive(); });
  else
    Deactive();
}

void Panel::StayOnBackStack() {
  if (BackButtonController::Instance && IsShowing()) BackButtonController::Instance->Register(this, false);
}

void Panel::Deactive() { gameObject->SetActive(false); }

}  // namespace quill
