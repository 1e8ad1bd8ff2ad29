#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace qm {

// Draws through SDL_Renderer: hardware accelerated in a window when the driver offers it,
// the software renderer otherwise, or into an offscreen image for headless runs.
class SdlRenderDevice final : public RenderDevice {
 public:
  // For a window: tries an accelerated, vsynced renderer first, then the software one.
  // Null (with a log line) if neither can be made.
  static std::unique_ptr<SdlRenderDevice> ForWindow(SDL_Window* window, bool vsync);
  // An offscreen image of the given size drawn by the software renderer; needs no display.
  static std::unique_ptr<SdlRenderDevice> Offscreen(int width, int height);
  ~SdlRenderDevice() override;

  std::string name() const override;
  int width() const override;
  int height() const override;
  void SetViewport(const DeviceRect& rect) override;
  void Clear(Color color) override;
  void DrawTriangles(const Texture* texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                     int indexCount) override;
  bool ReadPixels(Texture& out) override;
  void Present() override;

  bool isVsynced() const { return hasVsync; }
  bool isSoftware() const { return software; }
  // Resizes the offscreen image (no effect on window devices, which follow their window).
  bool ResizeOffscreen(int width, int height);

 private:
  SdlRenderDevice() = default;
  SDL_Texture* Upload(const Texture& t);
  void DropTextures();
  bool PrepareSoftwareBatch(const RenderVertex* vertices, int vertexCount, const int* indices, int indexCount);

  struct CachedTexture {
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
  };
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // offscreen target, or null for a window
  bool hasVsync = false;
  bool software = false;
  std::string rendererName;
  uint64_t frame = 0;
  std::unordered_map<uint64_t, CachedTexture> textures;
  std::vector<RenderVertex> flat;  // a batch reworked for the software renderer, one vertex per corner
};

}  // namespace qm
