/*
 * Turns a sprite or plain colour into quads and triangles on a UIDrawList. Populate() settles the
 * final colour and the sprite, then hands over to one of three drawing methods by image type. Each
 * builds its geometry in the element's local rectangle, pairs it with texture coordinates, and
 * converts points with node.ToCanvas() last, so the element's rotation and scale carry through.
 * Simple and filled images share Fitted() and UVMap, while sliced ones compute their own grid and
 * ignore preserveAspect.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

namespace qm {

QM_STRUCT(SliceBorder, left, bottom, right, top)
QM_ENUM(ImageType, Simple, Sliced, Filled)
QM_ENUM(FillMethod, Horizontal, Vertical, Radial360)
QM_FIELDS_DERIVED(Image, Graphic, sprite, imageType, preserveAspect, border, borderScale, fillMethod, fillOrigin, fillAmount,
                  fillClockwise)
QM_METHODS(Image, SetNativeSize)

namespace {
// Maps points of a local rectangle onto a sprite's texture coordinates (rows run downwards).
struct UVMap {
  UIRect rect;
  float u0 = 0, v0 = 1, u1 = 1, v1 = 0;  // v0 at the rectangle's bottom
  // Without a texture the full 0..1 range stays. Otherwise a sprite at y 64, 32 high, in a
  // 256-high texture gets v1 = 0.25 at the top and v0 = 0.375 at the bottom.
  UVMap(const UIRect& r, const Sprite* s) : rect(r) {
    if (!s || !s->texture) return;
    float tw = static_cast<float>(s->texture->width()), th = static_cast<float>(s->texture->height());
    u0 = s->rect.x / tw;
    u1 = (s->rect.x + s->rect.width) / tw;
    v1 = s->rect.y / th;
    v0 = (s->rect.y + s->rect.height) / th;
  }
  Vec2 At(Vec2 p) const {
    // A rectangle with no width or height maps to the low edge instead of dividing by zero.
    float tx = rect.size.x > 0 ? (p.x - rect.min.x) / rect.size.x : 0;
    float ty = rect.size.y > 0 ? (p.y - rect.min.y) / rect.size.y : 0;
    return {u0 + (u1 - u0) * tx, v0 + (v1 - v0) * ty};
  }
};

// Emits corners in the order bottom-left, bottom-right, top-right, top-left, with texture
// coordinates to match. Empty or inverted boxes are dropped, so callers can pass zero-width slices
// without checking.
void LocalQuad(UIDrawList& list, const UINode& node, const Texture* t, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Color c) {
  if (hi.x - lo.x <= 0 || hi.y - lo.y <= 0) return;
  Vec2 corners[4] = {node.ToCanvas(lo), node.ToCanvas({hi.x, lo.y}), node.ToCanvas(hi), node.ToCanvas({lo.x, hi.y})};
  Vec2 uvs[4] = {uvLo, {uvHi.x, uvLo.y}, uvHi, {uvLo.x, uvHi.y}};
  list.Quad(t, corners, uvs, c);
}

// The rectangle an image fills: the element's, or the largest of the sprite's shape inside it.
UIRect Fitted(const UIRect& r, const Sprite* s, bool preserve) {
  if (!preserve || !s || s->rect.width <= 0 || s->rect.height <= 0 || r.size.x <= 0 || r.size.y <= 0) return r;
  float aspect = s->rect.width / s->rect.height;
  // A square sprite in a 200x100 rectangle has aspect 1 against 2, so height limits it and it
  // becomes 100x100, centred.
  Vec2 size = r.size.x / r.size.y > aspect ? Vec2{r.size.y * aspect, r.size.y} : Vec2{r.size.x, r.size.x / aspect};
  return {r.center() - size * 0.5f, size};
}
}  // namespace

void Image::SetNativeSize() {
  auto s = currentSprite();
  auto* rt = GetComponent<RectTransform>();
  if (!s || !rt) return;
  // At 200 pixels per unit the scale is 2, so a sprite 128 pixels wide becomes 64 canvas units
  // wide.
  float sourceScale = s->pixelsPerUnit / 100.0f;  // texture pixels per source unit
  rt->SetSize({s->rect.width / sourceScale, s->rect.height / sourceScale});
}

void Image::Populate(UIDrawList& list, const UINode& node, Color multiply) {
  Color c = color * multiply;
  if (c.a <= 0) return;
  auto s = currentSprite();
  // A sprite whose texture is absent is treated as no sprite and draws as plain colour.
  const Sprite* sp = s && s->texture ? s.get() : nullptr;
  switch (imageType) {
    case ImageType::Simple: return DrawSimple(list, node, sp, c);
    case ImageType::Sliced:
      if (sp) return DrawSliced(list, node, *sp, c);
      return DrawSimple(list, node, nullptr, c);
    case ImageType::Filled: return DrawFilled(list, node, sp, c);
  }
}

void Image::DrawSimple(UIDrawList& list, const UINode& node, const Sprite* s, Color c) const {
  UIRect r = Fitted(node.rect, s, preserveAspect);
  UVMap uv(r, s);
  LocalQuad(list, node, s ? s->texture.get() : nullptr, r.min, r.max(), uv.At(r.min), uv.At(r.max()), c);
}

void Image::DrawSliced(UIDrawList& list, const UINode& node, const Sprite& s, Color c) const {
  const UIRect& r = node.rect;
  float tw = static_cast<float>(s.texture->width()), th = static_cast<float>(s.texture->height());
  float px = s.pixelsPerUnit / 100.0f;  // texture pixels per source unit
  float l = border.left * borderScale, rt = border.right * borderScale;
  float b = border.bottom * borderScale, t = border.top * borderScale;
  // Corners that would overlap shrink together, so a small button still looks whole.
  if (l + rt > r.size.x && l + rt > 0) {
    // Borders of 40 and 40 in a width of 60 give k = 0.75, so each becomes 30 and the middle
    // column vanishes.
    float k = r.size.x / (l + rt);
    l *= k, rt *= k;
  }
  if (b + t > r.size.y && b + t > 0) {
    float k = r.size.y / (b + t);
    b *= k, t *= k;
  }
  float xs[4] = {r.min.x, r.min.x + l, r.max().x - rt, r.max().x};
  float ys[4] = {r.min.y, r.min.y + b, r.max().y - t, r.max().y};
  float u0 = s.rect.x / tw, u3 = (s.rect.x + s.rect.width) / tw;
  // Texture cuts use the unscaled border, so borderScale and the shrinking above change only the
  // drawn size of a corner, not which part of the sprite it shows.
  float us[4] = {u0, u0 + border.left * px / tw, u3 - border.right * px / tw, u3};
  float vTop = s.rect.y / th, vBottom = (s.rect.y + s.rect.height) / th;
  // Listed from bottom to top to pair with ys, so the values fall as the index rises.
  float vs[4] = {vBottom, vBottom - border.bottom * px / th, vTop + border.top * px / th, vTop};
  for (int yi = 0; yi < 3; ++yi)
    for (int xi = 0; xi < 3; ++xi)
      LocalQuad(list, node, s.texture.get(), {xs[xi], ys[yi]}, {xs[xi + 1], ys[yi + 1]}, {us[xi], vs[yi]},
                {us[xi + 1], vs[yi + 1]}, c);
}

void Image::DrawFilled(UIDrawList& list, const UINode& node, const Sprite* s, Color c) const {
  float amount = Mathf::Clamp01(fillAmount);
  if (amount <= 0) return;
  UIRect r = Fitted(node.rect, s, preserveAspect);
  // Mapped over the whole rectangle, not the filled part, so a half-full bar shows half the sprite
  // rather than a squeezed one.
  UVMap uv(r, s);
  const Texture* tex = s ? s->texture.get() : nullptr;
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Vec2 lo = r.min, hi = r.max();
    bool fromEnd = fillOrigin == 1;  // right or top
    if (fillMethod == FillMethod::Horizontal) {
      // At 0.25 of a 200-wide bar filled from the right, lo.x sits 50 units left of hi.x.
      if (fromEnd) lo.x = hi.x - r.size.x * amount;
      else hi.x = lo.x + r.size.x * amount;
    } else {
      if (fromEnd) lo.y = hi.y - r.size.y * amount;
      else hi.y = lo.y + r.size.y * amount;
    }
    return LocalQuad(list, node, tex, lo, hi, uv.At(lo), uv.At(hi), c);
  }
  // Radial: a fan from the centre out to the rectangle's edge.
  Vec2 centre = r.center();
  Vec2 half = r.size * 0.5f;
  float startDeg[4] = {-90, 0, 90, 180};  // bottom, right, top, left
  // An origin outside 0..3 uses the nearest valid one.
  float start = startDeg[std::clamp(fillOrigin, 0, 3)] * Mathf::Deg2Rad;
  float sweep = amount * 2 * Mathf::PI;
  // Finds where a ray from the centre leaves the rectangle: the nearer of its crossings with the
  // vertical and horizontal sides. A ray nearly parallel to a side gets a huge distance, so the
  // other side wins.
  auto edgePoint = [&](float a) {
    float cs = std::cos(a), sn = std::sin(a);
    float tx = std::fabs(cs) > 1e-6f ? half.x / std::fabs(cs) : 1e30f;
    float ty = std::fabs(sn) > 1e-6f ? half.y / std::fabs(sn) : 1e30f;
    float t = std::min(tx, ty);
    return centre + Vec2{cs * t, sn * t};
  };
  // Between the rectangle's corners the edge is straight, so start, the corners passed and
  // the end are all the fan needs.
  float dir = fillClockwise ? -1.0f : 1.0f;
  std::vector<float> along = {0, sweep};
  for (Vec2 corner : {Vec2{half.x, half.y}, Vec2{-half.x, half.y}, Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}}) {
    // Angle from the start to this corner in the fill direction, wrapped to 0..360 degrees; adding
    // two full turns keeps fmod's input positive. For a square filled clockwise from the bottom,
    // the bottom-left corner gives (-135 + 90) * -1 = 45, so a quarter fill passes it halfway.
    float d = std::fmod((std::atan2(corner.y, corner.x) - start) * dir + 4 * Mathf::PI, 2 * Mathf::PI);
    if (d > 0 && d < sweep) along.push_back(d);
  }
  std::sort(along.begin(), along.end());
  for (size_t i = 0; i + 1 < along.size(); ++i) {
    Vec2 a = edgePoint(start + along[i] * dir), b = edgePoint(start + along[i + 1] * dir);
    UIVertex tri[3] = {{node.ToCanvas(centre), uv.At(centre), c}, {node.ToCanvas(a), uv.At(a), c},
                       {node.ToCanvas(b), uv.At(b), c}};
    list.Polygon(tex, tri, 3);
  }
}

}  // namespace qm
