#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/ActionList.h"
#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/ui/IPointerHandler.h"

namespace qm {

class Graphic;

enum class ButtonTransition { None, ColorTint, SpriteSwap };

// A pressable element. It clicks when a press that began on it is released over it; a press
// dragged off and released elsewhere does nothing (dragging back on before the release still
// clicks). A click runs the authored `onClick` actions, then the C++ listeners. While pressed,
// disabled (or inside a non-interactable canvas group) it shows the matching tint or sprite on
// `targetGraphic` (its own graphic when none is set).
class Button : public Component, public IPointerHandler {
 public:
  bool interactable = true;
  ButtonTransition transition = ButtonTransition::ColorTint;
  ObjectRef<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.62f, 0.62f, 0.62f, 0.6f};
  AssetRef<Sprite> pressedSprite;
  AssetRef<Sprite> disabledSprite;
  ActionList onClick;

  using ListenerId = int;
  ListenerId AddListener(std::function<void()> f);
  void RemoveListener(ListenerId id);

  void SetInteractable(bool value);
  // Interactable, and so is every canvas group above it.
  bool IsInteractable() const;
  bool isPressed() const { return pressed && pointerInside; }
  // Runs the click as a release over the button would.
  void Click();

  void Awake() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

 private:
  bool IsOver(Vec2 screen) const;
  Graphic* Target() const;
  void ShowState();

  std::vector<std::pair<ListenerId, std::function<void()>>> listeners;
  ListenerId nextListener = 1;
  bool pressed = false;
  bool pointerInside = false;
  int pressPointer = -1;
  std::shared_ptr<Sprite> normalSprite;  // the image's own sprite, put back after a swap
  bool hasNormalSprite = false;
};

}  // namespace qm
