/*
 * Turns a sprite into a textured quad in the world. Corners supplies the four transformed points
 * for both the bounds and the drawing, so the two agree, and DrawSprite pairs them with texture
 * coordinates in the same order.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderContext.h"

namespace qm {

QM_FIELDS_DERIVED(SpriteRenderer, Renderer, sprite, color, flipX, flipY)

void SpriteRenderer::Corners(const Sprite& s, Vec2 out[4]) const {
  Vec2 lo = s.LocalMin(), hi = s.LocalMax();
  // A flip mirrors about the pivot, as the picture turning round would.
  if (flipX) lo.x = -lo.x, hi.x = -hi.x;
  // After a flip lo can exceed hi. The corners keep their texture coordinates, and that mirrors
  // the picture: x from -1 to 3 becomes 1 to -3.
  if (flipY) lo.y = -lo.y, hi.y = -hi.y;
  Affine2D m = transform->LocalToWorldMatrix();
  out[0] = Vec2(m.Apply(Vec3(lo.x, lo.y)));
  out[1] = Vec2(m.Apply(Vec3(hi.x, lo.y)));
  out[2] = Vec2(m.Apply(Vec3(hi.x, hi.y)));
  out[3] = Vec2(m.Apply(Vec3(lo.x, hi.y)));
}

bool SpriteRenderer::GetBounds(WorldBounds& out) const {
  auto s = currentSprite();
  if (!s || !s->texture) return false;
  Vec2 c[4];
  Corners(*s, c);
  out = {c[0], c[0]};
  for (Vec2 p : c) {
    out.min = {std::min(out.min.x, p.x), std::min(out.min.y, p.y)};
    out.max = {std::max(out.max.x, p.x), std::max(out.max.y, p.y)};
  }
  return true;
}

void SpriteRenderer::DrawSprite(RenderContext& ctx, const Sprite& s, const Texture* texture, Color tint) const {
  Vec2 c[4];
  Corners(s, c);
  float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  float u0 = s.rect.x / tw, u1 = (s.rect.x + s.rect.width) / tw;
  // A rect at y 10, 20 high, in a texture 40 high gives v0 = 0.75 and v1 = 0.25.
  float v0 = (s.rect.y + s.rect.height) / th, v1 = s.rect.y / th;  // image rows run downwards
  Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  ctx.Quad(texture, c, uv, tint);
}

void SpriteRenderer::Draw(RenderContext& ctx) {
  auto s = currentSprite();
  // A fully transparent sprite is skipped here, though GetBounds still reports its box.
  if (!s || !s->texture || color.a <= 0) return;
  DrawSprite(ctx, *s, s->texture.get(), color);
}

}  // namespace qm
