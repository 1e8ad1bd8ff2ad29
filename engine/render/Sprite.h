#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace qm {

// A pixel rectangle inside an image.
struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;  // from the image's top-left corner
};

// A picture to draw: part of a texture, its pivot and its size in the world.
//
// As an asset, a sprite's path names an image under assets/: "art/cup.svg" (drawn from the PNG
// the build rasterised from it) or "art/cup.png". Without more, the sprite is the whole image,
// pivot in the centre, 100 source pixels per world unit (for SVG art, 100 SVG units per unit).
// A sidecar "art/cup.sprite.json" next to the image overrides any of:
//   {"pivot": [0.5, 0], "pixelsPerUnit": 100, "rect": [x, y, width, height]}
// with the rect in source pixels from the top-left and the pivot from the rect's bottom-left
// corner in 0..1.
struct Sprite {
  std::shared_ptr<Texture> texture;
  PixelRect rect;            // in texture pixels
  Vec2 pivot{0.5f, 0.5f};    // 0..1 from the rect's bottom-left
  float pixelsPerUnit = 100; // texture pixels per world unit

  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100,
                                        Vec2 pivot = {0.5f, 0.5f});
  Vec2 WorldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
  // The rect's corners in the sprite's local space (pivot at the origin), bottom-left first.
  Vec2 LocalMin() const { return {-pivot.x * WorldSize().x, -pivot.y * WorldSize().y}; }
  Vec2 LocalMax() const { return LocalMin() + WorldSize(); }

  // Loads the sprite at an asset path, as described above; null with a log line on failure.
  static std::shared_ptr<Sprite> Load(const std::string& relativePath);
};

// Where the image for an asset path is, and how many of its pixels make one source pixel.
struct ImageSource {
  std::string file;   // full path, "" if none
  float scale = 1;    // rasterised SVG art: the build's zoom
};
ImageSource ResolveImage(const std::string& relativePath);

}  // namespace qm
