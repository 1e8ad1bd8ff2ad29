#include "game/fx/ScrollTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderContext.h"

namespace quill {

QM_FIELDS_DERIVED(ScrollTexture, Renderer, texture, size, tileSize, speed, down, color)

void ScrollTexture::Start() {
  if (Instance && Instance != this) {
    SetEnabled(false);
    return;
  }
  Instance = this;
}

void ScrollTexture::OnDisable() {
  Renderer::OnDisable();
  if (Instance == this) Instance = nullptr;
}

void ScrollTexture::Update() {
  offset += down * (speed * qm::Time::deltaTime);
  // Only the fraction matters; keeping it small keeps the precision.
  offset = {offset.x - std::floor(offset.x), offset.y - std::floor(offset.y)};
}

bool ScrollTexture::GetBounds(qm::WorldBounds& out) const {
  if (!texture.get()) return false;
  const qm::Vec2 c = qm::Vec2(transform->position());
  out = {c - size * 0.5f, c + size * 0.5f};
  return true;
}

// The rectangle is covered with whole repeats shifted by the offset, the ones at the edges cut
// down to the rectangle together with their picture.
void ScrollTexture::Draw(qm::RenderContext& ctx) {
  auto tex = texture.get();
  if (!tex || tileSize.x <= 0 || tileSize.y <= 0 || size.x <= 0 || size.y <= 0) return;
  const qm::Affine2D m = transform->LocalToWorldMatrix();
  const qm::Vec2 lo = size * -0.5f, hi = size * 0.5f;
  const float startX = lo.x - offset.x * tileSize.x, startY = lo.y - offset.y * tileSize.y;
  for (float ty = startY; ty < hi.y; ty += tileSize.y)
    for (float tx = startX; tx < hi.x; tx += tileSize.x) {
      const float x0 = std::max(tx, lo.x), x1 = std::min(tx + tileSize.x, hi.x);
      const float y0 = std::max(ty, lo.y), y1 = std::min(ty + tileSize.y, hi.y);
      if (x1 <= x0 || y1 <= y0) continue;
      const float u0 = (x0 - tx) / tileSize.x, u1 = (x1 - tx) / tileSize.x;
      // Image rows run downwards, so the tile's bottom is v = 1.
      const float v0 = 1 - (y0 - ty) / tileSize.y, v1 = 1 - (y1 - ty) / tileSize.y;
      const qm::Vec2 corners[4] = {qm::Vec2(m.Apply(qm::Vec3(x0, y0))), qm::Vec2(m.Apply(qm::Vec3(x1, y0))),
                                   qm::Vec2(m.Apply(qm::Vec3(x1, y1))), qm::Vec2(m.Apply(qm::Vec3(x0, y1)))};
      const qm::Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
      ctx.Quad(tex.get(), corners, uv, color);
    }
}

}  // namespace quill
