#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIRect.h"

namespace qm {

// How the reference resolution maps onto the window.
//  Expand: the whole reference area stays visible; the canvas grows along the longer side
//          (a 3:4 tablet gets a wider canvas, a tall phone a taller one). Portrait default.
//  Shrink: the reference area covers the window; the canvas is cut along the longer side.
//  MatchWidthOrHeight: scale by width (0), height (1) or a blend between.
enum class CanvasScaleMode { Expand, Shrink, MatchWidthOrHeight };

// The screen-space root of a UI tree, drawn over the world after every camera. Its children
// lay out in canvas units: the reference resolution scaled to the window by `scaleMode`.
// Several canvases draw by `sortingOrder` (higher on top); the game normally has one.
class Canvas final : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
  float matchWidthOrHeight = 0;
  int sortingOrder = 0;

  // Device pixels per canvas unit for the current screen.
  float scaleFactor() const;
  // The canvas in canvas units (the screen divided by the scale factor).
  Vec2 size() const;
  // The canvas rectangle from its bottom-left corner: the parent placement of its children.
  UINode RootNode() const;
  // A screen point (pixels from the bottom-left, y up) in canvas units, and back.
  Vec2 ScreenToCanvas(Vec2 screen) const { return screen / scaleFactor(); }
  Vec2 CanvasToScreen(Vec2 canvas) const { return canvas * scaleFactor(); }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace qm
