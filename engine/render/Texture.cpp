/*
 * Builds RGBA pixel buffers from image files or generated shapes, and writes them back out as PNG.
 * Loading goes through SDL surfaces that live only for the call: the pixels are copied into a
 * texture that owns its memory. Failures are logged and returned as null or false.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace qm {

namespace {
std::atomic<uint64_t> nextTextureId{1};
}

// Sizes below 1 are raised to 1, so a 0 × 0 request gives one transparent texel of 4 bytes. The
// buffer size reads the clamped members, which must therefore stay declared before `pixels`.
Texture::Texture(int width, int height)
    : w(std::max(width, 1)), h(std::max(height, 1)), uid(nextTextureId++),
      pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& fullPath) {
  SDL_Surface* loaded = IMG_Load(fullPath.c_str());
  if (!loaded) {
    Log::Error("image could not be read: " + fullPath + " (" + IMG_GetError() + ")");
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    Log::Error("image could not be converted to RGBA: " + fullPath + " (" + SDL_GetError() + ")");
    return nullptr;
  }
  auto tex = std::make_shared<Texture>(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  // Rows are copied singly because a surface's pitch may exceed width × 4, while the texture's
  // rows are tightly packed.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(tex->Pixel(0, y), static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return tex;
}

std::shared_ptr<Texture> Texture::SoftDot(int size) {
  auto tex = std::make_shared<Texture>(size, size);
  float c = (static_cast<float>(size) - 1) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // With size 3, c is 1 and the divisor 1.5: the centre gets alpha 255, an edge midpoint (d =
      // 0.667) gets 147.
      float d = std::hypot(static_cast<float>(x) - c, static_cast<float>(y) - c) / (c + 0.5f);
      float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      uint8_t* p = tex->Pixel(x, y);
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(std::lround(255.0f * std::sqrt(a)));
    }
  return tex;
}

std::shared_ptr<Texture> Texture::White() {
  static std::shared_ptr<Texture> white = [] {
    auto t = std::make_shared<Texture>(1, 1);
    std::memset(t->Data().data(), 255, 4);
    return t;
  }();
  return white;
}

bool Texture::SavePng(const std::string& fullPath) const {
  // The surface borrows `pixels` rather than copying them, so freeing it leaves the texture
  // intact.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.data()), w, h, 32, w * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    Log::Error(std::string("screenshot surface could not be made: ") + SDL_GetError());
    return false;
  }
  bool ok = IMG_SavePNG(s, fullPath.c_str()) == 0;
  if (!ok) Log::Error("PNG could not be written: " + fullPath + " (" + IMG_GetError() + ")");
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace qm
