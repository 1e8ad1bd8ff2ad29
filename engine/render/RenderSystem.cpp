/*
 * Draws a frame by letting each camera in turn collect, sort and draw the enabled renderers it
 * sees, adding its counts to the stats. Each camera gets its own viewport and RenderContext. The
 * overlay, if set, runs last, over the full output. Screenshots take a separate path that reads
 * the device's pixels back.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace qm {

namespace {
// The sort keys are read once per renderer, so comparisons need not ask it again.
struct SortItem {
  Renderer* renderer;
  int layer;
  int order;
  float depth;
  uint64_t sequence;
};
}  // namespace

void RenderSystem::SetDevice(std::unique_ptr<RenderDevice> d) {
  dev = std::move(d);
  if (dev) Screen::SetSize(dev->width(), dev->height());
}

void RenderSystem::OnRender() { Render(); }

void RenderSystem::Render() {
  stats = {};
  if (!dev) return;
  int outW = dev->width(), outH = dev->height();
  Screen::SetSize(outW, outH);
  // Parts of the screen that no camera covers show black, not the last frame.
  dev->SetViewport({0, 0, outW, outH});
  dev->Clear(Color::Black());
  auto cameras = Camera::AllInDrawOrder();
  std::vector<SortItem> items;
  for (Camera* cam : cameras) {
    Camera::PixelArea area = cam->pixelRect();
    // Rounds both edges instead of the width, so cameras sharing an edge at 270.5 both put it at
    // 271, with no gap or overlap.
    int x0 = static_cast<int>(std::lround(area.x)), x1 = static_cast<int>(std::lround(area.x + area.width));
    int y0 = static_cast<int>(std::lround(area.y)), y1 = static_cast<int>(std::lround(area.y + area.height));
    x0 = std::clamp(x0, 0, outW);
    x1 = std::clamp(x1, 0, outW);
    y0 = std::clamp(y0, 0, outH);
    y1 = std::clamp(y1, 0, outH);
    if (x1 <= x0 || y1 <= y0) continue;
    // The camera's area counts y upwards, the device downwards: in an output 960 high, the area
    // from 0 to 480 starts at device row 480.
    DeviceRect viewport{x0, outH - y1, x1 - x0, y1 - y0};
    dev->SetViewport(viewport);
    if (cam->clearFlags == CameraClearFlags::SolidColor) dev->Clear(cam->backgroundColor);
    ++stats.cameras;

    items.clear();
    RenderContext ctx(*dev, *cam, viewport);
    for (Renderer* r : Renderer::AllEnabled()) {
      if (!cam->Sees(r->gameObject->layer)) continue;
      WorldBounds b;
      if (!r->GetBounds(b) || !b.Overlaps(ctx.view())) continue;
      items.push_back({r, r->sortingLayerIndex(), r->sortingOrder, r->transform->position().z, r->enableSequence()});
    }
    // Larger z is drawn first and so ends up beneath. The sequence settles ties, since std::sort
    // does not keep equal items in order.
    std::sort(items.begin(), items.end(), [](const SortItem& a, const SortItem& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      if (a.depth != b.depth) return a.depth > b.depth;
      return a.sequence < b.sequence;
    });
    for (auto& it : items) it.renderer->Draw(ctx);
    // The last batch must go out here, not in the destructor, for the counts read below to include
    // it.
    ctx.Flush();
    stats.renderers += static_cast<int>(items.size());
    stats.drawCalls += ctx.drawCalls;
    stats.triangles += ctx.triangles;
  }
  dev->SetViewport({0, 0, outW, outH});
  if (overlay) overlay(*dev);
}

std::shared_ptr<Texture> RenderSystem::Capture() {
  if (!dev) return nullptr;
  auto image = std::make_shared<Texture>(dev->width(), dev->height());
  if (!dev->ReadPixels(*image)) return nullptr;
  return image;
}

bool RenderSystem::SaveScreenshot(const std::string& fullPath) {
  auto image = Capture();
  if (!image) {
    Log::Error("no screenshot: the " + (dev ? dev->name() : std::string("missing")) + " device keeps no pixels");
    return false;
  }
  return image->SavePng(fullPath);
}

}  // namespace qm
