#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qm {

enum class CameraClearFlags { SolidColor, Nothing };

// A rectangle in 0..1 of the screen, from the bottom-left corner.
struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
};

// An axis-aligned box in the world.
struct WorldBounds {
  Vec2 min, max;
  bool Overlaps(const WorldBounds& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// An orthographic view. It looks from its transform's position (rotation about z included),
// shows `orthographicSize` world units above and below its centre, and draws the renderers on
// the layers of `cullingMask`. Cameras draw in turn by `depth`, lowest first.
//
// Screen points are in pixels from the screen's bottom-left corner, y up; a screen point's z
// is the distance in front of the camera, so ScreenToWorldPoint's z is the camera's z plus it.
class Camera final : public Component {
 public:
  float orthographicSize = 5;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  int cullingMask = -1;
  float depth = 0;
  ViewportRect rect;

  // The enabled camera tagged "MainCamera"; failing that the enabled camera of lowest depth;
  // null when there is none.
  static Camera* main();
  // Enabled cameras in drawing order (depth, then the order they were enabled in).
  static std::vector<Camera*> AllInDrawOrder();

  // The camera's part of the screen in pixels, from the bottom-left.
  struct PixelArea {
    float x, y, width, height;
  };
  PixelArea pixelRect() const;
  float aspect() const;
  // Pixels per world unit on screen.
  float pixelsPerUnit() const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // What the camera sees, as a world box (rotated views: the box around it).
  WorldBounds ViewBounds() const;
  bool Sees(int layer) const { return (cullingMask & (1 << (layer & 31))) != 0; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t enableSequence = 0;
};

}  // namespace qm
