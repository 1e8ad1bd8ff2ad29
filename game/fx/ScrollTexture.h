#pragma once
#include "engine/core/Math.h"
#include "engine/reflect/Assets.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace quill {

// A picture repeated over a rectangle and sliding endlessly (clouds, falling snow behind a
// menu). Only one scrolls at a time: a second one that starts while another scrolls turns
// itself off.
class ScrollTexture : public qm::Renderer {
 public:
  static inline ScrollTexture* Instance = nullptr;

  qm::AssetRef<qm::Texture> texture;  // repeated
  qm::Vec2 size{5, 10};               // world units covered, centred on the object
  qm::Vec2 tileSize{5, 5};            // world units one repeat covers
  float speed = 0.1f;                 // repeats per second
  qm::Vec2 down{0, -1};
  qm::Color color = qm::Color::White();
  qm::Vec2 offset;                    // in repeats

  void Start() override;
  void Update() override;
  void OnDisable() override;
  bool GetBounds(qm::WorldBounds& out) const override;
  void Draw(qm::RenderContext& ctx) override;
};

}  // namespace quill
