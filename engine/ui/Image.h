#pragma once
#include <memory>

#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace qm {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// The parts of a sprite that keep their size when it is sliced, in the sprite's source units
// (SVG units for art): left, bottom, right and top.
struct SliceBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
};

// A sprite (or plain colour when there is none) over the element's rectangle.
//  Simple: stretched to the rectangle (or fitted inside it with `preserveAspect`).
//  Sliced: nine parts; corners keep their size (`border` × `borderScale` canvas units), edges
//          stretch one way, the centre both — panels and buttons of any size from one image.
//  Filled: only `fillAmount` (0..1) of it, for bars and timers: horizontal from the left
//          (fillOrigin 0) or right (1), vertical from the bottom (0) or top (1), or radial
//          from the bottom (0), right (1), top (2) or left (3), clockwise or not.
class Image final : public Graphic {
 public:
  AssetRef<Sprite> sprite;
  ImageType imageType = ImageType::Simple;
  bool preserveAspect = false;
  SliceBorder border;
  float borderScale = 1;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;

  // A sprite set at run time (button sprite swaps, shop icons); wins over `sprite`.
  void SetSprite(std::shared_ptr<Sprite> s) { runtimeSprite = std::move(s); }
  std::shared_ptr<Sprite> currentSprite() const { return runtimeSprite ? runtimeSprite : sprite.get(); }
  // Resizes the element to the sprite's own size (1 canvas unit per source unit).
  void SetNativeSize();

  void Populate(UIDrawList& list, const UINode& node, Color multiply) override;

 private:
  void DrawSimple(UIDrawList& list, const UINode& node, const Sprite* s, Color c) const;
  void DrawSliced(UIDrawList& list, const UINode& node, const Sprite& s, Color c) const;
  void DrawFilled(UIDrawList& list, const UINode& node, const Sprite* s, Color c) const;
  std::shared_ptr<Sprite> runtimeSprite;
};

}  // namespace qm
