/*
 * Gathers UI polygons into shared vertex and index buffers and sends them to the device in batches
 * of one texture. Polygon clips in canvas units, converts to device pixels and adds triangles; a
 * change of texture flushes first, which keeps the drawing order. The last batch stays in the
 * buffers until Flush is called.
 */
#include "engine/ui/UIDrawList.h"

#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"

namespace qm {

namespace {
UIVertex Mix(const UIVertex& a, const UIVertex& b, float t) {
  return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t, Color::Lerp(a.color, b.color, t)};
}

// Keeps the part of `in` on the inner side of one edge of the clip box (Sutherland–Hodgman).
template <class Inside, class Cut>
void ClipEdge(const std::vector<UIVertex>& in, std::vector<UIVertex>& out, Inside inside, Cut cut) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    const UIVertex& a = in[i];
    // The modulo joins the last corner to the first, closing the outline.
    const UIVertex& b = in[(i + 1) % in.size()];
    bool ia = inside(a), ib = inside(b);
    if (ia) out.push_back(a);
    // The ends lie on opposite sides here, so they differ along the clipped axis and the cut does
    // not divide by zero. From x = -10 to 30 against an edge at 0, t is 10 / 40 = 0.25.
    if (ia != ib) out.push_back(Mix(a, b, cut(a, b)));
  }
}
}  // namespace

UIDrawList::UIDrawList(RenderDevice* d, float s, float h) : device(d), scale(s), deviceHeight(h) {}

void UIDrawList::Polygon(const Texture* texture, const UIVertex* corners, int count) {
  if (count < 3) return;
  // Plain colour shares the white texel, so it batches with whatever else is white-textured.
  if (!texture) texture = Texture::White().get();
  // The four clip passes swap the two scratch buffers, so the result ends up back in scratchA, as
  // it does without clipping.
  scratchA.assign(corners, corners + count);
  if (clipRect) {
    Vec2 lo = clipRect->min, hi = clipRect->max();
    ClipEdge(scratchA, scratchB, [&](const UIVertex& v) { return v.position.x >= lo.x; },
             [&](const UIVertex& a, const UIVertex& b) { return (lo.x - a.position.x) / (b.position.x - a.position.x); });
    ClipEdge(scratchB, scratchA, [&](const UIVertex& v) { return v.position.x <= hi.x; },
             [&](const UIVertex& a, const UIVertex& b) { return (hi.x - a.position.x) / (b.position.x - a.position.x); });
    ClipEdge(scratchA, scratchB, [&](const UIVertex& v) { return v.position.y >= lo.y; },
             [&](const UIVertex& a, const UIVertex& b) { return (lo.y - a.position.y) / (b.position.y - a.position.y); });
    ClipEdge(scratchB, scratchA, [&](const UIVertex& v) { return v.position.y <= hi.y; },
             [&](const UIVertex& a, const UIVertex& b) { return (hi.y - a.position.y) / (b.position.y - a.position.y); });
    // Leaving before the texture check keeps a fully clipped polygon from breaking the batch.
    if (scratchA.size() < 3) return;
  }
  if (!vertices.empty() && texture != batchTexture) Flush();
  batchTexture = texture;
  int first = static_cast<int>(vertices.size());
  for (const UIVertex& v : scratchA) {
    uint8_t rgba[4];
    ToRgba8(v.color, rgba);
    // Device y runs downwards: y = 100 at scale 2 on a height of 1080 becomes 880.
    vertices.push_back({v.position.x * scale, deviceHeight - v.position.y * scale, rgba[0], rgba[1], rgba[2], rgba[3],
                        v.uv.x, v.uv.y});
  }
  // A fan from the first corner, (0,1,2) and (0,2,3) for a quad; it needs a convex polygon, and
  // clipping to a box keeps one convex.
  for (int i = 1; i + 1 < static_cast<int>(scratchA.size()); ++i) indices.insert(indices.end(), {first, first + i, first + i + 1});
}

void UIDrawList::Quad(const Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color color) {
  UIVertex v[4] = {{corners[0], uvs[0], color}, {corners[1], uvs[1], color}, {corners[2], uvs[2], color},
                   {corners[3], uvs[3], color}};
  Polygon(texture, v, 4);
}

void UIDrawList::Flush() {
  // With no device the buffers are still emptied, but the counters stay as they are.
  if (device && !indices.empty()) {
    device->DrawTriangles(batchTexture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                          static_cast<int>(indices.size()));
    ++drawCalls;
    triangles += static_cast<int>(indices.size() / 3);
  }
  vertices.clear();
  indices.clear();
  batchTexture = nullptr;
}

}  // namespace qm
