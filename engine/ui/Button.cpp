/*
 * Tracks one pointer from press to release and turns it into a click, redrawing the button's look
 * whenever that state changes. A press records its pointer, drags update whether it is still over
 * the button, and the release decides the click. The look is derived afresh from the current flags
 * each time, so handlers only set flags and then call ShowState.
 */
#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/PointerEventData.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"

namespace qm {

QM_ENUM(ButtonTransition, None, ColorTint, SpriteSwap)
QM_FIELDS(Button, interactable, transition, targetGraphic, normalColor, pressedColor, disabledColor, pressedSprite,
          disabledSprite, onClick)
QM_METHODS(Button, SetInteractable, Click)

Button::ListenerId Button::AddListener(std::function<void()> f) {
  // The stored id and the returned one match because the counter advances only on return: the
  // first listener gets 1, the next 2.
  listeners.emplace_back(nextListener, std::move(f));
  return nextListener++;
}

void Button::RemoveListener(ListenerId id) {
  std::erase_if(listeners, [id](auto& l) { return l.first == id; });
}

void Button::SetInteractable(bool value) {
  interactable = value;
  // Dropping the press means a release that follows is ignored, even if the button is enabled
  // again in between.
  if (!value) pressed = false;
  ShowState();
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::For(gameObject).interactable; }

Graphic* Button::Target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

void Button::Awake() {
  if (auto* img = dynamic_cast<Image*>(Target())) {
    // Remembered before ShowState can swap it, otherwise a button that starts disabled would keep
    // its disabled sprite as the normal one.
    normalSprite = img->currentSprite();
    hasNormalSprite = true;
  }
  ShowState();
}

void Button::OnDisable() {
  pressed = false;
  pointerInside = false;
  ShowState();
}

// Polled because a canvas group above can change without telling the button.
void Button::Update() { ShowState(); }

void Button::ShowState() {
  Graphic* g = Target();
  if (!g) return;
  bool usable = IsInteractable();
  bool down = usable && isPressed();
  if (transition == ButtonTransition::ColorTint) g->SetTint(!usable ? disabledColor : down ? pressedColor : normalColor);
  if (transition == ButtonTransition::SpriteSwap && hasNormalSprite)
    if (auto* img = dynamic_cast<Image*>(g)) {
      std::shared_ptr<Sprite> s = normalSprite;
      // Disabled wins over pressed, and a state without its own sprite shows the normal one.
      if (!usable && disabledSprite) s = disabledSprite.get();
      else if (down && pressedSprite) s = pressedSprite.get();
      img->SetSprite(s);
    }
}

bool Button::IsOver(Vec2 screen) const {
  Engine* e = Engine::Current();
  UISystem* ui = e ? e->FindSystem<UISystem>() : nullptr;
  GameObject* hit = ui ? ui->Raycast(screen) : nullptr;
  // A hit on a child, such as a label, counts as the button.
  return hit && (hit == gameObject || hit->transform->IsChildOf(transform));
}

void Button::OnPointerDown(const PointerEventData& e) {
  // A second finger cannot take over a press already held.
  if (!IsInteractable() || pressed) return;
  pressed = true;
  pointerInside = true;
  pressPointer = e.pointerId;
  ShowState();
}

void Button::OnDrag(const PointerEventData& e) {
  if (!pressed || e.pointerId != pressPointer) return;
  pointerInside = IsOver(e.position);
  ShowState();
}

void Button::OnPointerUp(const PointerEventData& e) {
  if (!pressed || e.pointerId != pressPointer) return;
  // Decided before the flags are cleared; listeners then run last and see the button already
  // released.
  bool clicks = IsInteractable() && IsOver(e.position);
  pressed = false;
  pointerInside = false;
  pressPointer = -1;
  ShowState();
  if (clicks) Click();
}

void Button::Click() {
  if (!IsInteractable()) return;
  onClick.Invoke();
  // A listener may add or remove listeners; the ones present at the click all run.
  auto current = listeners;
  for (auto& [id, f] : current) f();
}

}  // namespace qm
