#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/ActionList.h"
#include "engine/ui/IPointerHandler.h"

namespace qm {

class RectTransform;

enum class ScrollDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A handle that slides along a track: `value` 0..1 says where, `size` 0..1 how much of the
// track the handle covers. The track is the handle's parent rectangle. Dragging the handle
// moves it with the pointer; pressing the track elsewhere brings the handle's middle there.
// Every change of value runs `onValueChanged` and the C++ listeners (which get the value),
// except SetValueWithoutNotify.
class ScrollBar : public Component, public IPointerHandler {
 public:
  ObjectRef<RectTransform> handleRect;
  ScrollDirection direction = ScrollDirection::LeftToRight;
  float value = 0;
  float size = 0.2f;
  int numberOfSteps = 0;  // 0: any value; n ≥ 2: n evenly spaced values
  bool interactable = true;
  ActionList onValueChanged;

  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  void SetSize(float s);
  int AddListener(std::function<void(float)> f);
  // A finger is on the handle or the track right now.
  bool isDragging() const { return dragging; }
  void RemoveListener(int id);

  void Awake() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

 private:
  bool IsInteractable() const;
  // Where a screen point falls along the track, 0..1 in the bar's direction.
  float TrackPosition(Vec2 screen) const;
  float Snap(float v) const;
  void Apply(float v, bool notify);
  void UpdateHandle();

  std::vector<std::pair<int, std::function<void(float)>>> listeners;
  int nextListener = 1;
  bool dragging = false;
  int dragPointer = -1;
  float grabOffset = 0;  // pointer minus handle middle, along the track, at the press
};

}  // namespace qm
