#include "game/ui/AdPresenter.h"

#include "engine/core/Time.h"
#include "engine/platform/services/Services.h"
#include "engine/reflect/Reflect.h"

namespace quill {
QM_FIELDS(AdPresenter, panel)

void AdPresenter::Awake() {
  if (panel) panel->Init();
}

void AdPresenter::Update() {
  if (!panel) return;
  const qm::FullScreenAdView view = qm::Services::Ads().View();
  if (!view.isShowing) {
    if (isPresenting) End();
    return;
  }
  if (!isPresenting) Begin();
  HoldGameTime();
  panel->Present(view);
}

void AdPresenter::Begin() {
  isPresenting = true;
  resumeTimeScale = qm::Time::timeScale;
  panel->Open();
}

void AdPresenter::End() {
  isPresenting = false;
  qm::Time::timeScale = resumeTimeScale;
  panel->Hide();
}

// A reward granted under the advert may set a level up, which starts the game's time again:
// that start is kept for when the advert has gone.
void AdPresenter::HoldGameTime() {
  if (qm::Time::timeScale == 0) return;
  resumeTimeScale = qm::Time::timeScale;
  qm::Time::timeScale = 0;
}

}  // namespace quill
