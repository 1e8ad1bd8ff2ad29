#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/PanelTween.h"
#include "engine/ui/Text.h"
#include "game/ui/IBack.h"

namespace quill {

// The base of every screen. A panel opens with its sound and its opening tween and joins the
// back-button stack; it closes through its closing tween, which ends in `Deactive`. Panels are
// prepared once by the panel manager (`Init`) before they are first shown.
class Panel : public qm::Component, public IBack {
 public:
  qm::ObjectRef<qm::PanelTween> ani;  // the panel's open and close animations
  qm::ObjectRef<qm::Transform> _transform;
  // Opened with it, the back button stays off after the panel opens (cleared on every open).
  bool overrideBack = false;

  void Init();
  virtual void Show();
  virtual void Hide();
  virtual void Deactive();
  virtual void Active();
  // After an interstitial that was requested with this panel.
  virtual void ShowAfterAd() {}
  virtual void Close() { Hide(); }
  virtual void PostInit() {}
  void OnBack() override { Close(); }

  bool IsShowing() const { return gameObject->activeInHierarchy(); }

 protected:
  void PlayPanelSound(bool isOpening);
  // A panel's parts are authored and may be left out of a variant of it.
  static void SetActive(const qm::ObjectRef<qm::GameObject>& obj, bool isActive) {
    if (obj) obj->SetActive(isActive);
  }
  static void SetText(const qm::ObjectRef<qm::Text>& t, const std::string& s) {
    if (t) t->text = s;
  }
  // A panel that ignored a back press puts itself back on the stack, still open.
  void StayOnBackStack();
};

}  // namespace quill
