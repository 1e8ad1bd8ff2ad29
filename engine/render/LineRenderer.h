#pragma once
#include <vector>

#include "engine/reflect/Assets.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace qm {

// A polyline through `positions` (world space, or the transform's local space), its width
// going from `startWidth` to `endWidth` and its colour along `colorGradient` by distance along
// the line. An optional texture is stretched from end to end.
class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Gradient colorGradient;
  AssetRef<Texture> texture;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(n, 0))); }
  void SetPosition(int index, Vec3 p);
  Vec3 GetPosition(int index) const { return positions.at(static_cast<size_t>(index)); }
  void SetPositions(const std::vector<Vec3>& ps) { positions = ps; }
  void SetColors(Color start, Color end) { colorGradient = Gradient::Between(start, end); }

  bool GetBounds(WorldBounds& out) const override;
  void Draw(RenderContext& ctx) override;

 private:
  void WorldPoints(std::vector<Vec2>& out) const;
  std::vector<Vec2> points;
  std::vector<float> widths;
  std::vector<Color> colors;
};

}  // namespace qm
