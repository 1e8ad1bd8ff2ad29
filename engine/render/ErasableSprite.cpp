/*
 * Keeps a private copy of a sprite's pixels with two arrays beside it, the original alpha and an
 * erase mask, both indexed y * width + x with rows running down. EnsureCopy builds all three and
 * must succeed first, since LocalToPixel and RebuildColliders read `own` without a check. A stamp
 * lowers the mask, rewrites the copy's alpha from both arrays and passes the touched pixel box on.
 * RebuildColliders then averages blocks into samples, traces and slices the contours, and gives
 * the simplified outlines to the collider. Samples and slab outlines persist between calls, so a
 * small stamp leaves distant slabs alone.
 */
#include "engine/render/ErasableSprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MarchingSquares.h"
#include "engine/render/RenderContext.h"

namespace qm {

QM_ENUM(StampShape, Round, Rect)
QM_FIELDS_DERIVED(ErasableSprite, SpriteRenderer, colliderDetail, colliderTolerance, maxSlabCells)

namespace {
// Holds raw pointers, so OnEnable and OnDisable must stay paired to keep dead sprites out of
// StampAll.
std::vector<ErasableSprite*>& Enabled() {
  static std::vector<ErasableSprite*> list;
  return list;
}

// Shoelace sum: positive for counter-clockwise loops, negative for clockwise ones. Contours keep
// the solid on their left, so a negative area marks a hole. The square (0,0), (1,0), (1,1), (0,1)
// gives 1.
float SignedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    Vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}
}  // namespace

void ErasableSprite::Awake() {
  collider = GetComponent<PolygonCollider2D>();
  if (!collider) collider = gameObject->AddComponent<PolygonCollider2D>();
  if (EnsureCopy()) RebuildColliders();
}

void ErasableSprite::LateUpdate() {
  if (!own && EnsureCopy()) RebuildColliders();
}

void ErasableSprite::OnEnable() {
  SpriteRenderer::OnEnable();
  Enabled().push_back(this);
}

void ErasableSprite::OnDisable() {
  SpriteRenderer::OnDisable();
  std::erase(Enabled(), this);
}

// Does its work once: when `own` exists, a later change of sprite does not replace the copy or
// reset the mask.
bool ErasableSprite::EnsureCopy() {
  if (own) return true;
  auto src = currentSprite();
  if (!src || !src->texture) return false;
  int w = std::max(1, static_cast<int>(std::lround(src->rect.width)));
  int h = std::max(1, static_cast<int>(std::lround(src->rect.height)));
  int x0 = static_cast<int>(std::lround(src->rect.x)), y0 = static_cast<int>(std::lround(src->rect.y));
  auto tex = std::make_shared<Texture>(w, h);
  const Texture& from = *src->texture;
  baseAlpha.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  for (int y = 0; y < h; ++y) {
    int sy = y0 + y;
    if (sy < 0 || sy >= from.height()) continue;
    for (int x = 0; x < w; ++x) {
      int sx = x0 + x;
      // Pixels of the rect that lie off the source texture keep a base alpha of 0 and so count as
      // empty.
      if (sx < 0 || sx >= from.width()) continue;
      std::memcpy(tex->Pixel(x, y), from.Pixel(sx, sy), 4);
      baseAlpha[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = from.Pixel(sx, sy)[3];
    }
  }
  mask.assign(baseAlpha.size(), 255);
  own = Sprite::Create(tex, src->pixelsPerUnit, src->pivot);
  return true;
}

// Sprite-local point → pixel of the copy (x right, y down), honouring the flips.
bool ErasableSprite::LocalToPixel(Vec2 local, float& px, float& py) const {
  if (flipX) local.x = -local.x;
  if (flipY) local.y = -local.y;
  Vec2 lo = own->LocalMin();
  px = (local.x - lo.x) * own->pixelsPerUnit;
  // Local y runs up and rows run down. In a picture 10 pixels high at 8 pixels per unit, a point
  // 0.25 above the bottom lands at 10 - 2 = 8. Both outputs are set even when the result is false,
  // and Stamp relies on that for corners outside the picture.
  py = static_cast<float>(own->texture->height()) - (local.y - lo.y) * own->pixelsPerUnit;
  return px >= 0 && py >= 0 && px < static_cast<float>(own->texture->width()) &&
         py < static_cast<float>(own->texture->height());
}

bool ErasableSprite::Stamp(Vec2 center, Vec2 size, float angleDegrees, StampShape shape, float hardness) {
  if (!EnsureCopy() || size.x <= 0 || size.y <= 0 || hardness <= 0) return false;
  Texture& tex = *own->texture;
  int w = tex.width(), h = tex.height();
  float a = angleDegrees * Mathf::Deg2Rad;
  Vec2 ax{std::cos(a), std::sin(a)}, ay{-std::sin(a), std::cos(a)};
  Vec2 half = size * 0.5f;
  // The stamp's corners, taken into pixels, bound the pixels worth testing.
  Affine2D toLocal = transform->WorldToLocalMatrix();
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (Vec2 c : {ax * half.x + ay * half.y, ax * half.x - ay * half.y, ax * -half.x + ay * half.y, ax * -half.x - ay * half.y}) {
    float px, py;
    LocalToPixel(Vec2(toLocal.Apply(Vec3(center + c))), px, py);
    minX = std::min(minX, px), maxX = std::max(maxX, px), minY = std::min(minY, py), maxY = std::max(maxY, py);
  }
  int x0 = std::max(0, static_cast<int>(std::floor(minX))), x1 = std::min(w - 1, static_cast<int>(std::ceil(maxX)));
  int y0 = std::max(0, static_cast<int>(std::floor(minY))), y1 = std::min(h - 1, static_cast<int>(std::ceil(maxY)));
  // The clamping turns a stamp that misses into an empty range: a maxX of -3 gives x1 = -3 below
  // x0 = 0.
  if (x0 > x1 || y0 > y1) return false;

  Affine2D toWorld = transform->LocalToWorldMatrix();
  Vec2 lo = own->LocalMin();
  float ppu = own->pixelsPerUnit;
  // The amount taken off per stamp, in mask steps. Hardness 0.25 gives 64, so a pixel goes 255,
  // 191, 127, 63, 0 over four stamps.
  int cut = static_cast<int>(std::lround(std::clamp(hardness, 0.0f, 1.0f) * 255.0f));
  bool changed = false;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      size_t k = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
      if (mask[k] == 0) continue;
      // The pixel's centre, the inverse of LocalToPixel. With h = 10, row 0 lies 9.5 pixels above
      // the bottom edge.
      Vec2 local{lo.x + (static_cast<float>(x) + 0.5f) / ppu, lo.y + (static_cast<float>(h - y) - 0.5f) / ppu};
      if (flipX) local.x = -local.x;
      if (flipY) local.y = -local.y;
      Vec2 d = Vec2(toWorld.Apply(Vec3(local))) - center;
      // Offsets along the stamp's own axes in units of its half size, so its edge is at 1 and an
      // ellipse becomes a unit circle.
      float u = Vec2::Dot(d, ax) / half.x, v = Vec2::Dot(d, ay) / half.y;
      bool inside = shape == StampShape::Round ? u * u + v * v <= 1 : std::fabs(u) <= 1 && std::fabs(v) <= 1;
      if (!inside) continue;
      mask[k] = static_cast<uint8_t>(std::max(0, mask[k] - cut));
      // Worked out from the untouched alpha, so rounding errors do not pile up over repeated
      // stamps. Adding 127 rounds to nearest: alpha 200 with mask 127 gives 100.
      tex.Pixel(x, y)[3] = static_cast<uint8_t>((baseAlpha[k] * mask[k] + 127) / 255);
      changed = true;
    }
  }
  if (!changed) return false;
  tex.MarkChanged();
  RebuildColliders(x0, y0, x1, y1);
  return true;
}

int ErasableSprite::StampAll(Vec2 center, Vec2 size, float angleDegrees, StampShape shape, float hardness, int layerMask) {
  int n = 0;
  auto list = Enabled();  // a stamp may not change the list, but be safe against it
  for (ErasableSprite* e : list)
    if ((layerMask & (1 << (e->gameObject->layer & 31))) && e->Stamp(center, size, angleDegrees, shape, hardness)) ++n;
  return n;
}

float ErasableSprite::SolidityAt(Vec2 world) const {
  if (!own) return 0;
  float px, py;
  if (!LocalToPixel(Vec2(transform->InverseTransformPoint(Vec3(world))), px, py)) return 0;
  size_t k = static_cast<size_t>(py) * static_cast<size_t>(own->texture->width()) + static_cast<size_t>(px);
  return static_cast<float>(baseAlpha[k]) * static_cast<float>(mask[k]) / (255.0f * 255.0f);
}

void ErasableSprite::RebuildColliders() {
  RebuildColliders(0, 0, own->texture->width() - 1, own->texture->height() - 1);
}

void ErasableSprite::RebuildColliders(int x0, int y0, int x1, int y1) {
  const Texture& tex = *own->texture;
  int w = tex.width(), h = tex.height();
  int block = std::max(1, colliderDetail);
  // Rounded up so a partial block still gets a sample: 10 pixels in blocks of 4 make 3.
  int gw = (w + block - 1) / block, gh = (h + block - 1) / block;
  float cell = static_cast<float>(block) / own->pixelsPerUnit;
  Vec2 lo = own->LocalMin();
  // One sample per block (its mean solidity) with a ring of empty samples around, so every
  // outline closes. Sample rows run upwards, image rows downwards.
  ScalarGrid& g = samples;
  // Half a cell out, which puts sample bi + 1 at the centre of block bi.
  const Vec2 origin = lo - Vec2(cell * 0.5f, cell * 0.5f);
  // Another picture or block size: every block is new.
  if (g.nx != gw + 2 || g.ny != gh + 2 || g.cell != cell || g.origin.x != origin.x || g.origin.y != origin.y) {
    g.Reset(gw + 2, gh + 2, cell, origin);
    x0 = 0, y0 = 0, x1 = w - 1, y1 = h - 1;
  }
  const bool isWhole = x0 <= 0 && y0 <= 0 && x1 >= w - 1 && y1 >= h - 1;
  const int bi0 = x0 / block, bi1 = x1 / block;
  // Blocks count from the bottom, so y0 and y1 swap roles. With h = 10 and blocks of 4, rows 0..9
  // give blocks 0..2, and the partial block 2 covers only rows 0 and 1 at the top.
  const int bj0 = (h - 1 - y1) / block, bj1 = (h - 1 - y0) / block;
  for (int bj = bj0; bj <= bj1; ++bj) {
    int yTop = h - (bj + 1) * block, yBottom = h - bj * block;
    for (int bi = bi0; bi <= bi1; ++bi) {
      int xa = bi * block, xb = std::min(w, xa + block);
      float sum = 0;
      int count = 0;
      for (int y = std::max(0, yTop); y < yBottom; ++y)
        for (int x = xa; x < xb; ++x, ++count) {
          size_t k = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
          sum += static_cast<float>(baseAlpha[k] * mask[k]);
        }
      g.at(bi + 1, bj + 1) = count ? sum / (static_cast<float>(count) * 255.0f * 255.0f) : 0;
    }
  }
  const float iso = 0.5f;
  std::vector<std::vector<Vec2>> loops;
  MarchingSquares::Contours(g, iso, loops);

  // Cuts through every enclosed hole, and often enough to keep outlines small for the
  // decomposition into convex pieces.
  std::vector<int> cuts;
  for (const auto& l : loops) {
    if (SignedArea(l) >= 0) continue;
    float mn = l[0].x, mx = l[0].x;
    for (Vec2 p : l) mn = std::min(mn, p.x), mx = std::max(mx, p.x);
    // The sample column nearest the hole's middle. Cutting there turns the hole into a notch in
    // the slab on each side. A hole from 1 to 2 with origin 0 and cell 0.25 is cut at column 6.
    cuts.push_back(static_cast<int>(std::lround(((mn + mx) * 0.5f - g.origin.x) / cell)));
  }
  int slab = std::max(4, maxSlabCells);
  for (int c = slab; c < g.nx - 1; c += slab) cuts.push_back(c);
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  // The outermost columns are added as slab edges below, so a cut there would make an empty slab.
  std::erase_if(cuts, [&](int c) { return c <= 0 || c >= g.nx - 1; });

  if (cuts.empty()) {
    // An empty list never equals a real set of edges, so stale slab outlines cannot be reused when
    // cuts return.
    slabEdges.clear();
  } else {
    loops.clear();
    std::vector<int> edges{0};
    edges.insert(edges.end(), cuts.begin(), cuts.end());
    edges.push_back(g.nx - 1);
    // With the same slabs as last time, a slab clear of the changed blocks has the same outlines.
    const bool isSameSlabs = !isWhole && edges == slabEdges;
    if (!isSameSlabs) {
      slabEdges = edges;
      slabLoops.assign(edges.size() - 1, {});
    }
    ScalarGrid part;
    for (size_t s = 0; s + 1 < edges.size(); ++s) {
      // Neighbouring slabs share their cut column, so they overlap by a cell and leave no seam.
      int a = edges[s], b = edges[s + 1];
      // Block bi sits in sample column bi + 1. A change in blocks 3..5 touches columns 4..6, so
      // slab 0..32 is traced again and slab 32..64 is not.
      if (!isSameSlabs || (a <= bi1 + 1 && b >= bi0 + 1)) {
        // Columns a..b plus one spare on each side for the outline to close in; a = 0, b = 32
        // makes 35. The origin moves to column a - 1 so points stay in the same local space.
        part.Reset(b - a + 3, g.ny, cell, {g.origin.x + static_cast<float>(a - 1) * cell, g.origin.y});
        for (int j = 0; j < g.ny; ++j)
          for (int i = a; i <= b; ++i) part.at(i - a + 1, j) = g.at(i, j);
        MarchingSquares::Contours(part, iso, slabLoops[s]);
      }
      // Copied, because the simplifying below alters loops in place and the kept outlines must
      // stay raw for the next stamp.
      loops.insert(loops.end(), slabLoops[s].begin(), slabLoops[s].end());
    }
  }

  float scale = std::max(std::fabs(transform->lossyScale().x), std::fabs(transform->lossyScale().y));
  // From world units to local ones: at scale 2, 0.02 becomes 0.01. The larger axis is used so the
  // error stays within tolerance on both, and the floor prevents division by zero.
  float tolerance = colliderTolerance / std::max(scale, 1e-4f);
  paths.clear();
  for (auto& l : loops) {
    MarchingSquares::Simplify(l, tolerance);
    // Drops collapsed loops and slivers under half a cell in area.
    if (l.size() < 3 || std::fabs(SignedArea(l)) < cell * cell * 0.5f) continue;
    if (flipX || flipY) {
      for (Vec2& p : l) p = {flipX ? -p.x : p.x, flipY ? -p.y : p.y};
      // One flip mirrors the outline and reverses its winding, so the order is turned back. Two
      // flips amount to a half turn and keep it.
      if (flipX != flipY) std::reverse(l.begin(), l.end());
    }
    paths.push_back(std::move(l));
  }
  if (collider) collider->paths = paths;
}

void ErasableSprite::Draw(RenderContext& ctx) {
  // Makes the copy here too, since what is drawn is always `own` and not the source sprite.
  if (!EnsureCopy() || color.a <= 0) return;
  DrawSprite(ctx, *own, own->texture.get(), color);
}

}  // namespace qm
