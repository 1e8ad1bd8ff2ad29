#include "engine/render/MetaballRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MarchingSquares.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Stroke.h"

namespace qm {

QM_ENUM(DropSource, Manual, Children)
QM_FIELDS_DERIVED(MetaballRenderer, Renderer, source, dropRadius, blobScale, resolution, fillColor, outlineColor,
                  outlineWidth)

namespace {
// Each drop adds (1 - d²/R²)² within R. A lone drop then crosses kIso at
// d = R·sqrt(1 - sqrt(kIso)), so R is the visual radius divided by that factor.
const float kRadiusFactor = std::sqrt(1.0f - std::sqrt(MetaballRenderer::kIso));
// Four lanes of the compiler's own vector type: the same code on every target.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));
// A runaway drop must not make the grid huge: past this many samples the cells grow instead.
constexpr int kMaxSamples = 400 * 400;
}  // namespace

void MetaballRenderer::SetDrops(std::span<const Vec2> positions, float radius) {
  drops.assign(positions.begin(), positions.end());
  dropRadius = radius;
  dirty = true;
}

float MetaballRenderer::InfluenceRadius() const { return std::max(dropRadius * blobScale, 1e-4f) / kRadiusFactor; }

void MetaballRenderer::LateUpdate() {
  if (source != DropSource::Children) return;
  drops.clear();
  for (int i = 0; i < transform->childCount(); ++i) {
    Transform* t = transform->GetChild(i);
    if (t->gameObject->activeSelf()) drops.push_back(Vec2(t->position()));
  }
  dirty = true;
}

void MetaballRenderer::Splat() {
  float R = InfluenceRadius();
  float cell = std::max(dropRadius * blobScale, 1e-4f) / std::max(resolution, 0.25f);
  Vec2 lo = drops[0], hi = drops[0];
  for (Vec2 p : drops) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // One spare sample past the influence on every side keeps the border below the level.
  lo -= Vec2(R + cell, R + cell);
  hi += Vec2(R + cell, R + cell);
  auto samples = [&](float c) {
    return std::pair{static_cast<int>(std::ceil((hi.x - lo.x) / c)) + 1, static_cast<int>(std::ceil((hi.y - lo.y) / c)) + 1};
  };
  auto [nx, ny] = samples(cell);
  while (static_cast<long long>(nx) * ny > kMaxSamples) {
    cell *= 1.25f;
    std::tie(nx, ny) = samples(cell);
  }
  grid.Reset(nx, ny, cell, lo);
  reached.assign(static_cast<size_t>(ny), {nx, 0});

  float invR2 = 1.0f / (R * R);
  float invCell = 1.0f / cell;
  for (Vec2 p : drops) {
    float fx = (p.x - lo.x) * invCell, fy = (p.y - lo.y) * invCell;
    float rc = R * invCell;
    int i0 = std::max(0, static_cast<int>(std::ceil(fx - rc))), i1 = std::min(nx - 1, static_cast<int>(std::floor(fx + rc)));
    int j0 = std::max(0, static_cast<int>(std::ceil(fy - rc))), j1 = std::min(ny - 1, static_cast<int>(std::floor(fy + rc)));
    // The kernel's falloff across the columns is the same on every row of the drop: worked
    // out once, each row is then a subtraction and a square per sample, with no branch.
    const int width = i1 - i0 + 1;
    across.resize(static_cast<size_t>(std::max(width, 0)));
    for (int k = 0; k < width; ++k) {
      float dx = (static_cast<float>(i0 + k) - fx) * cell;
      across[static_cast<size_t>(k)] = 1.0f - dx * dx * invR2;
    }
    const float* a = across.data();
    for (int j = j0; j <= j1; ++j) {
      float dy = (static_cast<float>(j) - fy) * cell;
      float dy2 = dy * dy * invR2;
      if (dy2 >= 1) continue;
      MarchingSquares::RowSpan& r = reached[static_cast<size_t>(j)];
      r.begin = std::min(r.begin, i0);
      r.end = std::max(r.end, i1 + 1);
      float* row = &grid.values[static_cast<size_t>(j) * static_cast<size_t>(nx) + static_cast<size_t>(i0)];
      int k = 0;
      // Four samples at a time as one vector (SSE on a desktop, NEON on a phone).
      for (; k + 4 <= width; k += 4) {
        Float4 q, r;
        std::memcpy(&q, a + k, sizeof q);
        std::memcpy(&r, row + k, sizeof r);
        q -= dy2;
        q = std::bit_cast<Float4>(std::bit_cast<Int4>(q) & (q > 0.0f));
        r += q * q;
        std::memcpy(row + k, &r, sizeof r);
      }
      for (; k < width; ++k) {
        const float q = std::max(a[k] - dy2, 0.0f);
        row[k] += q * q;
      }
    }
  }
  // A cell can hold the level only where a corner was reached: cell i has corners i and i + 1,
  // on its own row of samples and the one above, so the cell left of the first reached sample
  // counts too.
  rows.resize(static_cast<size_t>(ny - 1));
  for (int j = 0; j + 1 < ny; ++j) {
    const MarchingSquares::RowSpan a = reached[static_cast<size_t>(j)], b = reached[static_cast<size_t>(j) + 1];
    const int first = std::min(a.begin, b.begin), last = std::max(a.end, b.end);
    rows[static_cast<size_t>(j)] = last <= first ? MarchingSquares::RowSpan{0, 0}
                                                 : MarchingSquares::RowSpan{std::max(first - 1, 0), std::min(last, nx - 1)};
  }
}

void MetaballRenderer::BuildSurface() {
  if (!dirty) return;
  dirty = false;
  fillVerts.clear();
  fillIdx.clear();
  if (drops.empty()) {
    loops.clear();
    grid.Reset(0, 0, 1, {});
    return;
  }
  Splat();
  const bool isOutlined = outlineWidth > 0 && outlineColor.a > 0;
  if (!isOutlined) loops.clear();
  MarchingSquares::Surface(grid, kIso, rows, fillVerts, fillIdx, isOutlined ? &loops : nullptr);
}

float MetaballRenderer::FieldAt(Vec2 world) const {
  float R = InfluenceRadius(), sum = 0;
  for (Vec2 p : drops) {
    float q = 1.0f - (world - p).SqrMagnitude() / (R * R);
    if (q > 0) sum += q * q;
  }
  return sum;
}

bool MetaballRenderer::GetBounds(WorldBounds& out) const {
  if (drops.empty()) return false;
  float R = InfluenceRadius();
  out = {drops[0], drops[0]};
  for (Vec2 p : drops) {
    out.min = {std::min(out.min.x, p.x), std::min(out.min.y, p.y)};
    out.max = {std::max(out.max.x, p.x), std::max(out.max.y, p.y)};
  }
  out.min -= Vec2(R, R);
  out.max += Vec2(R, R);
  return true;
}

void MetaballRenderer::Draw(RenderContext& ctx) {
  BuildSurface();
  if (fillIdx.empty()) return;
  uint8_t rgba[4];
  ToRgba8(fillColor, rgba);
  ctx.Begin(nullptr, static_cast<int>(fillVerts.size()));
  int base = -1;
  for (size_t k = 0; k < fillVerts.size(); ++k) {
    int idx = ctx.Vertex(fillVerts[k], rgba);
    if (base < 0) base = idx;
  }
  for (size_t k = 0; k + 2 < fillIdx.size(); k += 3)
    ctx.Triangle(base + fillIdx[k], base + fillIdx[k + 1], base + fillIdx[k + 2]);
  for (const auto& loop : loops) Stroke::Draw(ctx, loop.data(), static_cast<int>(loop.size()), true, outlineWidth, outlineColor);
}

}  // namespace qm
