#pragma once
#include <memory>
#include <string>

#include "engine/render/SdlRenderDevice.h"

struct SDL_Window;

namespace qm {

// The game's window: portrait by default, resizable, high-DPI aware. Needs SDL's video
// subsystem to be initialised.
class Window {
 public:
  // Null, with the reason logged, when no window can be opened (no display).
  static std::unique_ptr<Window> Open(const std::string& title, int width = 540, int height = 960);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // A renderer drawing into this window; the window must outlive it.
  std::unique_ptr<SdlRenderDevice> CreateDevice(bool vsync = true);
  SDL_Window* handle() const { return window; }
  // Window size in points and drawable size in pixels (they differ on high-DPI screens).
  void Size(int& w, int& h) const;
  void DrawableSize(int& w, int& h) const;

 private:
  Window() = default;
  SDL_Window* window = nullptr;
};

}  // namespace qm
