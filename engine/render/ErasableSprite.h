#pragma once
#include <memory>
#include <vector>

#include "engine/render/ScalarGrid.h"
#include "engine/render/SpriteRenderer.h"

namespace qm {

class PolygonCollider2D;

enum class StampShape { Round, Rect };

// A sprite that can be dug away. It keeps an alpha mask over its own copy of the sprite;
// stamps lower the mask, and the picture and the object's PolygonCollider2D (added if
// missing) follow at once: the collider's paths are rebuilt from the mask's contours in the
// same call, so the next physics step already sees the hole.
//
// Outlines come from marching squares over the mask averaged in blocks of `colliderDetail`
// pixels, simplified to `colliderTolerance` world units. The solid is cut into vertical slabs
// wherever it has an enclosed hole (and at most every `maxSlabCells` blocks), so every path
// is a simple outline without holes.
class ErasableSprite : public SpriteRenderer {
 public:
  int colliderDetail = 4;
  float colliderTolerance = 0.02f;
  int maxSlabCells = 32;

  // Erases a round (ellipse) or rectangular stamp centred at `center` in the world, `size`
  // across (x) and along (y) after turning it by `angleDegrees`. `hardness` in 0..1 is how
  // much mask one stamp removes (1: all). Returns whether any mask changed.
  bool Stamp(Vec2 center, Vec2 size, float angleDegrees, StampShape shape, float hardness = 1);
  // Stamps every enabled erasable sprite on the layers of `layerMask`; returns how many changed.
  static int StampAll(Vec2 center, Vec2 size, float angleDegrees, StampShape shape, float hardness = 1,
                      int layerMask = -1);
  // How solid the sprite is at a world point: 0..1 (mask × picture alpha), 0 outside it.
  float SolidityAt(Vec2 world) const;
  // The collider outlines in the object's local space, as last rebuilt.
  const std::vector<std::vector<Vec2>>& colliderPaths() const { return paths; }

  void Awake() override;
  // Picks up a sprite given after Awake.
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void Draw(RenderContext& ctx) override;

 private:
  bool EnsureCopy();
  // The block samples over the pixels x0..x1, y0..y1 (image rows) worked out again, then the
  // outlines from all of them. A stamp touches a few blocks; the rest keep their means.
  void RebuildColliders(int x0, int y0, int x1, int y1);
  void RebuildColliders();
  bool LocalToPixel(Vec2 local, float& px, float& py) const;

  std::shared_ptr<Sprite> own;       // the copy that is drawn
  std::vector<uint8_t> baseAlpha;    // the picture's alpha before any erasing
  std::vector<uint8_t> mask;         // 255 untouched, 0 erased
  std::vector<std::vector<Vec2>> paths;
  ScalarGrid samples;  // one mean solidity per block, with an empty ring around
  // The sample columns where the solid is cut into slabs, and each slab's outlines before
  // simplifying, as last worked out.
  std::vector<int> slabEdges;
  std::vector<std::vector<std::vector<Vec2>>> slabLoops;
  PolygonCollider2D* collider = nullptr;
};

}  // namespace qm
