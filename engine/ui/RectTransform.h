#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIRect.h"

namespace qm {

// Where a UI element sits in its parent's rectangle. The anchors pick points of the parent's
// rectangle (0..1 from its bottom-left); `sizeDelta` is the size beyond the anchors' span (the
// whole size when both anchors coincide); `anchoredPosition` moves the pivot from the anchor
// point; `pivot` (0..1 of this rectangle) is where scale and rotation turn about. The object's
// Transform keeps the hierarchy and contributes its local scale and rotation; its position is
// not used on a canvas.
class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};
  Vec2 anchoredPosition{};

  // This element's placement given its parent's (the canvas's for a top-level element).
  UINode Resolve(const UINode& parent) const;
  // The placement through the parents up to the canvas, in canvas units.
  UINode Node() const;
  // The rectangle in this element's own space (pivot at the origin).
  UIRect rect() const { return Node().rect; }
  // Corners in canvas units, bottom-left first, counter-clockwise.
  void GetCanvasCorners(Vec2 out[4]) const;

  // Sets the size along the anchors' span so the rectangle is this big.
  void SetSize(Vec2 size);

  // The placement of the object `go` as a parent of UI elements: its own rectangle when it has
  // a RectTransform, the canvas's when it is the canvas, else its parent's.
  static UINode NodeOf(const GameObject* go);
};

}  // namespace qm
