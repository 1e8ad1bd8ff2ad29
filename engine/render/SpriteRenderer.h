#pragma once
#include <memory>

#include "engine/reflect/Assets.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace qm {

// Draws a sprite at its transform (simple draw mode: the whole rect, scaled by the transform),
// tinted by `color`, mirrored by the flips.
class SpriteRenderer : public Renderer {
 public:
  AssetRef<Sprite> sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  // A sprite made at run time rather than loaded (it then wins over the asset field).
  void SetSprite(std::shared_ptr<Sprite> s) { runtimeSprite = std::move(s); }
  std::shared_ptr<Sprite> currentSprite() const { return runtimeSprite ? runtimeSprite : sprite.get(); }

  bool GetBounds(WorldBounds& out) const override;
  void Draw(RenderContext& ctx) override;

 protected:
  // The sprite's four corners in the world, bottom-left first, counter-clockwise.
  void Corners(const Sprite& s, Vec2 out[4]) const;
  void DrawSprite(RenderContext& ctx, const Sprite& s, const Texture* texture, Color tint) const;

 private:
  std::shared_ptr<Sprite> runtimeSprite;
};

}  // namespace qm
