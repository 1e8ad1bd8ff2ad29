#pragma once
#include <span>
#include <vector>

#include "engine/render/MarchingSquares.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScalarGrid.h"

namespace qm {

enum class DropSource { Manual, Children };

// The drops of one body of liquid drawn as one smooth surface: every drop adds a smooth bump
// to a field sampled on a grid, and the surface is where the field reaches one half, filled in
// `fillColor` and outlined in `outlineColor`. A lone drop shows as a disc of `dropRadius` ×
// `blobScale`; drops closer than about twice that flow together.
//
// The drops come from whoever owns them: with `source` Manual, call SetDrops every frame (it
// copies positions, so a pool of 300 drops costs one memcpy); with Children, the renderer reads
// the positions of its active direct children in LateUpdate.
class MetaballRenderer : public Renderer {
 public:
  DropSource source = DropSource::Manual;
  float dropRadius = 0.06f;
  float blobScale = 1.4f;
  // Grid cells per visual drop radius: more is smoother and slower.
  float resolution = 2.5f;
  Color fillColor{0.20f, 0.55f, 0.95f, 1};
  Color outlineColor{0.75f, 0.92f, 1.0f, 1};
  float outlineWidth = 0.03f;

  void SetDrops(std::span<const Vec2> positions, float radius);
  void SetDrops(std::span<const Vec2> positions) { SetDrops(positions, dropRadius); }
  int dropCount() const { return static_cast<int>(drops.size()); }

  // Splats the field and contours it, if the drops changed since the last time. Drawing calls
  // it; tests and benchmarks may call it directly.
  void BuildSurface();
  // The surface in world space: fill triangles and the outline loops.
  const std::vector<Vec2>& fillVertices() const { return fillVerts; }
  const std::vector<int>& fillIndices() const { return fillIdx; }
  const std::vector<std::vector<Vec2>>& outlineLoops() const { return loops; }
  const ScalarGrid& field() const { return grid; }
  // The field's value at a world point (0 far from every drop; 0.5 on the surface).
  float FieldAt(Vec2 world) const;

  void LateUpdate() override;
  bool GetBounds(WorldBounds& out) const override;
  void Draw(RenderContext& ctx) override;

  // The level at which the field is contoured.
  static constexpr float kIso = 0.5f;

 private:
  float InfluenceRadius() const;
  void Splat();

  std::vector<Vec2> drops;
  bool dirty = true;
  ScalarGrid grid;
  // Per row of samples, the columns some drop reached; then per row of cells, those to visit.
  std::vector<MarchingSquares::RowSpan> reached;
  std::vector<MarchingSquares::RowSpan> rows;
  std::vector<float> across;  // one drop's falloff by column
  std::vector<Vec2> fillVerts;
  std::vector<int> fillIdx;
  std::vector<std::vector<Vec2>> loops;
};

}  // namespace qm
