#pragma once
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace quill {

// A sprite breaking apart: its picture is cut into a grid of jagged triangles that fly out from
// its middle, spin, fall and fade. A broken wall shows its own stones, a chest its own planks.
class SpriteShards : public qm::Renderer {
 public:
  int columns = 4;
  int rows = 4;
  float minSpeed = 1.5f;   // world units per second, away from the middle
  float maxSpeed = 3.5f;
  float lift = 2.0f;       // added upwards
  float maxSpin = 540;     // degrees per second
  float gravity = 9.81f;
  float lifetime = 1.1f;   // seconds; the last third fades out

  // Cuts the sprite as it is drawn now (erased parts included) into flying pieces.
  void Break(const qm::SpriteRenderer& sr);
  bool IsAlive() const { return !shards.empty(); }
  int shardCount() const { return static_cast<int>(shards.size()); }
  void Clear() { shards.clear(); }

  void Update() override;
  bool GetBounds(qm::WorldBounds& out) const override;
  void Draw(qm::RenderContext& ctx) override;

 private:
  struct Shard {
    qm::Vec2 corner[3];  // around the centre, unturned
    qm::Vec2 uv[3];
    qm::Vec2 position, velocity;
    float angle = 0, spin = 0, radius = 0;
  };
  std::vector<Shard> shards;
  std::shared_ptr<qm::Texture> texture;
  qm::Color tint;
  float age = 0;
};

}  // namespace quill
