/*
 * Cuts a sprite into textured triangles and flies them until their shared age reaches lifetime.
 * Break works out the corners, picture coordinates and starting motion once and keeps the texture
 * and tint, so later frames need nothing from the sprite. Update moves the pieces, and Draw turns
 * and fades them without changing their state. An empty shards list means the effect is over.
 */
#include "game/fx/SpriteShards.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderContext.h"

namespace quill {

QM_FIELDS_DERIVED(SpriteShards, Renderer, columns, rows, minSpeed, maxSpeed, lift, maxSpin, gravity, lifetime)

namespace {
qm::Vec2 Rotate(qm::Vec2 v, float degrees) {
  const float r = degrees * qm::Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}
}  // namespace

void SpriteShards::Break(const qm::SpriteRenderer& sr) {
  // Old pieces go first, so a sprite that cannot be cut leaves nothing flying.
  shards.clear();
  age = 0;
  auto sprite = sr.currentSprite();
  if (!sprite || !sprite->texture || columns < 1 || rows < 1) return;
  texture = sprite->texture;
  tint = sr.color;
  const qm::Affine2D toWorld = sr.transform->LocalToWorldMatrix();
  const qm::Vec2 lo = sprite->LocalMin(), size = sprite->WorldSize();
  const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  const float u0 = sprite->rect.x / tw, du = sprite->rect.width / tw;
  // dv is negative because picture rows run down while grid y runs up. A 64-high rect at y 0 of a
  // 128-high texture runs from v 0.5 to 0.
  const float v0 = (sprite->rect.y + sprite->rect.height) / th, dv = -sprite->rect.height / th;

  // Grid points in 0..1 of the sprite; inner ones are jostled so the cracks are not straight.
  const int nx = columns + 1, ny = rows + 1;
  // Corners outnumber cells by one each way: 4 by 4 cells need 25 points and give 32 shards.
  std::vector<qm::Vec2> grid(static_cast<size_t>(nx * ny));
  for (int y = 0; y < ny; ++y)
    for (int x = 0; x < nx; ++x) {
      qm::Vec2 p{static_cast<float>(x) / columns, static_cast<float>(y) / rows};
      // Border points stay put to keep the sprite's outline. Inner ones shift by at most 0.3 of a
      // cell, so neighbours in a row keep their order.
      if (x > 0 && x < columns) p.x += qm::Random::Range(-0.3f, 0.3f) / columns;
      if (y > 0 && y < rows) p.y += qm::Random::Range(-0.3f, 0.3f) / rows;
      grid[static_cast<size_t>(y * nx + x)] = p;
    }
  const qm::Vec2 middle = qm::Vec2(toWorld.Apply(qm::Vec3(lo + size * 0.5f)));
  auto at = [&](int x, int y) { return grid[static_cast<size_t>(y * nx + x)]; };
  auto addShard = [&](qm::Vec2 a, qm::Vec2 b, qm::Vec2 c) {
    Shard s;
    const qm::Vec2 t[3] = {a, b, c};
    qm::Vec2 world[3];
    for (int i = 0; i < 3; ++i) {
      world[i] = qm::Vec2(toWorld.Apply(qm::Vec3(lo.x + t[i].x * size.x, lo.y + t[i].y * size.y)));
      s.uv[i] = {u0 + t[i].x * du, v0 + t[i].y * dv};
    }
    s.position = (world[0] + world[1] + world[2]) * (1.0f / 3);
    for (int i = 0; i < 3; ++i) {
      s.corner[i] = world[i] - s.position;
      // The farthest corner's distance covers the piece at any angle, so GetBounds needs no
      // rotation.
      s.radius = std::max(s.radius, s.corner[i].Magnitude());
    }
    qm::Vec2 out = s.position - middle;
    // A piece centred on the middle has no outward direction, so it goes straight up.
    out = out.SqrMagnitude() > 1e-8f ? out.Normalized() : qm::Vec2{0, 1};
    s.velocity = out * qm::Random::Range(minSpeed, maxSpeed) + qm::Vec2{0, lift};
    s.spin = qm::Random::Range(-maxSpin, maxSpin);
    shards.push_back(s);
  };
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) {
      const qm::Vec2 p00 = at(x, y), p10 = at(x + 1, y), p11 = at(x + 1, y + 1), p01 = at(x, y + 1);
      if (qm::Random::value() < 0.5f) {
        addShard(p00, p10, p11);
        addShard(p00, p11, p01);
      } else {
        addShard(p00, p10, p01);
        addShard(p10, p11, p01);
      }
    }
}

void SpriteShards::Update() {
  if (shards.empty()) return;
  const float dt = qm::Time::deltaTime;
  age += dt;
  if (age >= lifetime) {
    shards.clear();
    return;
  }
  for (Shard& s : shards) {
    s.velocity.y -= gravity * dt;
    s.position += s.velocity * dt;
    s.angle += s.spin * dt;
  }
}

bool SpriteShards::GetBounds(qm::WorldBounds& out) const {
  if (shards.empty()) return false;
  // Starting from a real shard keeps the box from stretching to the world origin.
  out = {shards[0].position, shards[0].position};
  for (const Shard& s : shards) {
    out.min = {std::min(out.min.x, s.position.x - s.radius), std::min(out.min.y, s.position.y - s.radius)};
    out.max = {std::max(out.max.x, s.position.x + s.radius), std::max(out.max.y, s.position.y + s.radius)};
  }
  return true;
}

void SpriteShards::Draw(qm::RenderContext& ctx) {
  if (shards.empty() || !texture) return;
  // With a lifetime of 1.1 s the fade starts near 0.73 s, and about half the alpha is left at 0.92
  // s.
  const float fadeFrom = lifetime * (2.0f / 3);
  qm::Color c = tint;
  if (age > fadeFrom) c.a *= std::max(0.0f, 1 - (age - fadeFrom) / (lifetime - fadeFrom));
  for (const Shard& s : shards) {
    ctx.Begin(texture.get(), 3);
    int i[3];
    for (int k = 0; k < 3; ++k) i[k] = ctx.Vertex(s.position + Rotate(s.corner[k], s.angle), c, s.uv[k]);
    ctx.Triangle(i[0], i[1], i[2]);
  }
}

}  // namespace quill
