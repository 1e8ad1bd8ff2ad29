#pragma once
#include <functional>
#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/render/RenderDevice.h"

namespace qm {

class Texture;

// Draws every enabled camera in depth order into the device, each with the renderers on its
// culling layers that fall inside its view, sorted by layer, order and depth. The frame stays
// on the device until Present(), so it can be read back for a screenshot first.
class RenderSystem final : public EngineSystem {
 public:
  int order() const override { return 1000; }
  void OnRender() override;

  void SetDevice(std::unique_ptr<RenderDevice> d);
  RenderDevice* device() const { return dev.get(); }
  // Draws the current frame again (after a resize, or for a screenshot outside the loop).
  void Render();
  // The last frame as an image of the device's size; null where the device draws nothing.
  std::shared_ptr<Texture> Capture();
  bool SaveScreenshot(const std::string& fullPath);

  struct Stats {
    int cameras = 0;
    int renderers = 0;  // drawn, summed over cameras
    int drawCalls = 0;
    int triangles = 0;
  };
  const Stats& lastFrame() const { return stats; }

  // Drawn over the whole output after every camera, each time a frame is drawn (the UI
  // canvas); null for none.
  void SetOverlay(std::function<void(RenderDevice&)> draw) { overlay = std::move(draw); }

 private:
  std::unique_ptr<RenderDevice> dev;
  std::function<void(RenderDevice&)> overlay;
  Stats stats;
};

}  // namespace qm
