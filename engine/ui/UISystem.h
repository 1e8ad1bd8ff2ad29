#pragma once
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace qm {

class Canvas;
class Component;
class GameObject;
class GlyphAtlas;
class RenderDevice;
struct PointerEventData;

// Draws the canvases over the world after every camera (as the render system's overlay) and
// routes pointer presses to the UI before the world sees them (it installs the Input UI hooks
// while it lives). Created with the first canvas.
class UISystem final : public EngineSystem {
 public:
  UISystem();
  ~UISystem() override;
  int order() const override { return 1100; }
  void OnRender() override;
  void OnSceneUnloading() override;

  // Draws every canvas, lowest sortingOrder first, into `device`.
  void Draw(RenderDevice& device);
  void Register(Canvas* c);
  void Unregister(Canvas* c);

  // The topmost raycast target under a screen point (pixels from the bottom-left), or null.
  GameObject* Raycast(Vec2 screen) const;

  // The Input hooks: a press the UI takes (true) never reaches world colliders.
  bool PointerDown(const PointerEventData& e);
  void PointerDrag(const PointerEventData& e);
  void PointerUp(const PointerEventData& e);

  GlyphAtlas& glyphs();

  struct Stats {
    int drawCalls = 0;
    int triangles = 0;
  };
  const Stats& lastFrame() const { return stats; }

 private:
  std::vector<Canvas*> DrawOrder() const;
  void InstallHooks();

  struct Press {
    int pointerId;
    ObjectRef<Component> handler;
  };
  std::vector<Canvas*> canvases;
  std::vector<Press> presses;
  std::unique_ptr<GlyphAtlas> atlas;
  std::shared_ptr<bool> alive;  // lets the render overlay outlive this system safely
  Stats stats;
};

}  // namespace qm
