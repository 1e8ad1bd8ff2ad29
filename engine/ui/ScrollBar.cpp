/*
 * Keeps a value and the anchors of a handle in step, and turns pointer positions back into values.
 * Changes through the setters and drags go through Apply, which clamps, snaps, places the handle
 * and then notifies if asked. A press records its pointer and grab offset, and drags from other
 * pointers are ignored until that one is released.
 */
#include "engine/ui/ScrollBar.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace qm {

QM_ENUM(ScrollDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)
QM_FIELDS(ScrollBar, handleRect, direction, value, size, numberOfSteps, interactable, onValueChanged)
QM_METHODS(ScrollBar, SetValue, SetValueWithoutNotify, SetSize)

namespace {
bool Vertical(ScrollDirection d) { return d == ScrollDirection::BottomToTop || d == ScrollDirection::TopToBottom; }
bool Reversed(ScrollDirection d) { return d == ScrollDirection::RightToLeft || d == ScrollDirection::TopToBottom; }
}  // namespace

void ScrollBar::Awake() {
  value = Snap(Mathf::Clamp01(value));
  size = Mathf::Clamp01(size);
  UpdateHandle();
}

int ScrollBar::AddListener(std::function<void(float)> f) {
  listeners.emplace_back(nextListener, std::move(f));
  return nextListener++;
}

void ScrollBar::RemoveListener(int id) {
  std::erase_if(listeners, [id](auto& l) { return l.first == id; });
}

void ScrollBar::SetValue(float v) { Apply(v, true); }
void ScrollBar::SetValueWithoutNotify(float v) { Apply(v, false); }

void ScrollBar::SetSize(float s) {
  size = Mathf::Clamp01(s);
  UpdateHandle();
}

float ScrollBar::Snap(float v) const {
  if (numberOfSteps < 2) return v;
  float steps = static_cast<float>(numberOfSteps - 1);
  // With 5 steps, 0.6 becomes round(2.4) / 4 = 0.5. Fewer than 2 steps returned earlier, so the
  // divisor is at least 1.
  return std::round(v * steps) / steps;
}

void ScrollBar::Apply(float v, bool notify) {
  v = Snap(Mathf::Clamp01(v));
  // An unchanged value still places the handle again, but notifies nobody.
  if (v == value) return UpdateHandle();
  value = v;
  UpdateHandle();
  if (!notify) return;
  onValueChanged.Invoke();
  // Looping over a copy lets a listener add or remove listeners; one removed during the round is
  // still called in it.
  auto current = listeners;
  for (auto& [id, f] : current) f(value);
}

void ScrollBar::UpdateHandle() {
  RectTransform* h = handleRect.get();
  if (!h) return;
  // The handle's low edge travels over the room it leaves free: value 0.25 and size 0.2 give 0.2,
  // and a reversed bar mirrors that to 0.6.
  float lo = value * (1 - size);
  if (Reversed(direction)) lo = 1 - size - lo;
  if (Vertical(direction)) {
    h->anchorMin = {0, lo};
    h->anchorMax = {1, lo + size};
  } else {
    h->anchorMin = {lo, 0};
    h->anchorMax = {lo + size, 1};
  }
  h->anchoredPosition = {0, 0};
}

bool ScrollBar::IsInteractable() const { return interactable && CanvasGroup::For(gameObject).interactable; }

float ScrollBar::TrackPosition(Vec2 screen) const {
  RectTransform* h = handleRect.get();
  const Canvas* canvas = GetComponentInParent<Canvas>();
  if (!h || !canvas) return 0;
  UINode track = RectTransform::NodeOf(h->gameObject->parent());
  Vec2 p = track.ToLocal(canvas->ScreenToCanvas(screen));
  float t = Vertical(direction) ? (track.rect.size.y > 0 ? (p.y - track.rect.min.y) / track.rect.size.y : 0)
                                : (track.rect.size.x > 0 ? (p.x - track.rect.min.x) / track.rect.size.x : 0);
  return Reversed(direction) ? 1 - t : t;
}

void ScrollBar::OnPointerDown(const PointerEventData& e) {
  if (!IsInteractable() || dragging) return;
  dragging = true;
  dragPointer = e.pointerId;
  float t = TrackPosition(e.position);
  float handleMiddle = value * (1 - size) + size * 0.5f;
  bool onHandle = std::fabs(t - handleMiddle) <= size * 0.5f;
  grabOffset = onHandle ? t - handleMiddle : 0;
  // OnDrag needs the dragging state set above; with a zero grabOffset it brings the handle's
  // middle to the pointer.
  if (!onHandle) OnDrag(e);
}

void ScrollBar::OnDrag(const PointerEventData& e) {
  if (!dragging || e.pointerId != dragPointer || !IsInteractable()) return;
  float middle = TrackPosition(e.position) - grabOffset;
  float room = 1 - size;
  // Undoes the placement in UpdateHandle: a middle of 0.7 with size 0.2 gives 0.6 / 0.8 = 0.75. A
  // handle that fills the track has no room to move, so the value is 0.
  SetValue(room > 1e-5f ? (middle - size * 0.5f) / room : 0);
}

void ScrollBar::OnPointerUp(const PointerEventData& e) {
  // Interactability is not asked here, so a bar disabled in mid-drag still lets go.
  if (e.pointerId == dragPointer) dragging = false;
}

}  // namespace qm
