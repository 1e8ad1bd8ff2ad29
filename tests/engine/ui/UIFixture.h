#pragma once
// A canvas to build UI on: an engine with input, an offscreen software device of a chosen
// size, helpers to make elements, and reading back pixels at canvas points.
#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSimulator.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace uifixture {

struct Rgba {
  int r, g, b, a;
};

inline bool Near(Rgba a, Rgba b, int tolerance = 12) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class UIWorld {
 public:
  explicit UIWorld(int width = 540, int height = 960) {
    engine.GetSystem<qm::InputSystem>();
    render = &engine.GetSystem<qm::RenderSystem>();
    render->SetDevice(qm::SdlRenderDevice::Offscreen(width, height));
    sim = std::make_unique<qm::InputSimulator>(engine);
  }

  qm::Canvas* MakeCanvas() {
    qm::GameObject* go = qm::GameObject::Create("Canvas");
    go->AddComponent<qm::RectTransform>();
    canvas = go->AddComponent<qm::Canvas>();
    return canvas;
  }

  qm::RectTransform* MakeRect(const std::string& name, qm::GameObject* parent, qm::Vec2 anchorMin, qm::Vec2 anchorMax,
                              qm::Vec2 size, qm::Vec2 pos = {}, qm::Vec2 pivot = {0.5f, 0.5f}) {
    qm::GameObject* go = qm::GameObject::Create(name, parent ? parent : canvas->gameObject);
    auto* rt = go->AddComponent<qm::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->sizeDelta = size;
    rt->anchoredPosition = pos;
    rt->pivot = pivot;
    return rt;
  }

  // A plain coloured box of `size` canvas units centred at `pos` (from the canvas centre).
  qm::Image* MakeBox(const std::string& name, qm::Vec2 pos, qm::Vec2 size, qm::Color c, qm::GameObject* parent = nullptr) {
    auto* rt = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, pos);
    auto* img = rt->gameObject->AddComponent<qm::Image>();
    img->color = c;
    return img;
  }

  void Frame() { engine.Frame(1.0f / 60.0f); }

  // Screen point (pixels from the bottom-left) of a canvas point.
  qm::Vec2 ScreenOf(qm::Vec2 canvasPoint) const { return canvas->CanvasToScreen(canvasPoint); }
  // Screen point of a point given from the canvas centre.
  qm::Vec2 ScreenOfCentred(qm::Vec2 fromCentre) const { return ScreenOf(canvas->size() * 0.5f + fromCentre); }

  // The colour drawn at a point given from the canvas centre in the last frame.
  Rgba PixelAtCentred(qm::Vec2 fromCentre) {
    auto image = render->Capture();
    qm::Vec2 s = ScreenOfCentred(fromCentre);
    int x = std::clamp(static_cast<int>(s.x), 0, image->width() - 1);
    int y = std::clamp(image->height() - 1 - static_cast<int>(s.y), 0, image->height() - 1);
    const uint8_t* p = image->Pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
  }

  qm::Engine engine;
  qm::RenderSystem* render = nullptr;
  std::unique_ptr<qm::InputSimulator> sim;
  qm::Canvas* canvas = nullptr;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace uifixture
