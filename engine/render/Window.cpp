/*
 * Wraps one SDL window: opening it, handing it to a render device, measuring it and destroying it
 * with the object.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace qm {

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height) {
  std::unique_ptr<Window> w(new Window());
  w->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window) {
    Log::Warn(std::string("no window: ") + SDL_GetError());
    // Returning here destroys the half-made Window, whose destructor skips the null handle.
    return nullptr;
  }
  return w;
}

Window::~Window() {
  if (window) SDL_DestroyWindow(window);
}

std::unique_ptr<SdlRenderDevice> Window::CreateDevice(bool vsync) { return SdlRenderDevice::ForWindow(window, vsync); }

void Window::Size(int& w, int& h) const { SDL_GetWindowSize(window, &w, &h); }

void Window::DrawableSize(int& w, int& h) const {
  // Pixel size comes from the window's renderer, so until one exists, or if the query fails, the
  // size in points is reported.
  SDL_Renderer* r = SDL_GetRenderer(window);
  if (r && SDL_GetRendererOutputSize(r, &w, &h) == 0) return;
  SDL_GetWindowSize(window, &w, &h);
}

}  // namespace qm
