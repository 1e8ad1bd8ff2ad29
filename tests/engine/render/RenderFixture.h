#pragma once
// A small world to draw: an engine with an offscreen software device and helpers to make
// cameras and sprites, and to read back pixels at world points.
#include <memory>
#include <ostream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace fixture {

struct Rgba {
  int r, g, b, a;
};

// A texture of one colour.
inline std::shared_ptr<qm::Texture> SolidTexture(int w, int h, Rgba c) {
  auto t = std::make_shared<qm::Texture>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = t->Pixel(x, y);
      p[0] = static_cast<uint8_t>(c.r), p[1] = static_cast<uint8_t>(c.g), p[2] = static_cast<uint8_t>(c.b),
      p[3] = static_cast<uint8_t>(c.a);
    }
  return t;
}

class RenderWorld {
 public:
  explicit RenderWorld(int width = 540, int height = 960) {
    render = &engine.GetSystem<qm::RenderSystem>();
    render->SetDevice(qm::SdlRenderDevice::Offscreen(width, height));
  }

  qm::Camera* MakeCamera(float size, qm::Vec3 position = {0, 0, -10}, qm::Color background = {0, 0, 0, 1}) {
    qm::GameObject* go = qm::GameObject::Create("Camera");
    go->tag = "MainCamera";
    go->transform->localPosition = position;
    auto* cam = go->AddComponent<qm::Camera>();
    cam->orthographicSize = size;
    cam->backgroundColor = background;
    return cam;
  }

  // A square sprite `worldSize` across of one colour at `at`.
  qm::SpriteRenderer* MakeSprite(const std::string& name, qm::Vec3 at, float worldSize, Rgba c, int order = 0) {
    qm::GameObject* go = qm::GameObject::Create(name);
    go->transform->localPosition = at;
    auto* sr = go->AddComponent<qm::SpriteRenderer>();
    sr->SetSprite(qm::Sprite::Create(SolidTexture(8, 8, c), 8.0f / worldSize));
    sr->sortingOrder = order;
    return sr;
  }

  void Frame() { engine.Frame(1.0f / 60.0f); }

  // The colour drawn at a world point by the main camera in the last frame.
  Rgba PixelAt(qm::Vec2 world) {
    auto image = render->Capture();
    qm::Vec3 s = qm::Camera::main()->WorldToScreenPoint(qm::Vec3(world));
    int x = static_cast<int>(s.x), y = image->height() - 1 - static_cast<int>(s.y);
    const uint8_t* p = image->Pixel(std::clamp(x, 0, image->width() - 1), std::clamp(y, 0, image->height() - 1));
    return {p[0], p[1], p[2], p[3]};
  }

  qm::Engine engine;
  qm::RenderSystem* render = nullptr;
};

inline bool Near(Rgba a, Rgba b, int tolerance = 12) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace fixture
