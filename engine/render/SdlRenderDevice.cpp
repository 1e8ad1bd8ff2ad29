#include "engine/render/SdlRenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace qm {

static_assert(sizeof(RenderVertex) == sizeof(SDL_Vertex) && offsetof(RenderVertex, r) == offsetof(SDL_Vertex, color) &&
                  offsetof(RenderVertex, u) == offsetof(SDL_Vertex, tex_coord),
              "RenderVertex must match SDL_Vertex");

namespace {
// Textures not drawn for this many frames are released; they upload again if they return.
constexpr uint64_t kTextureIdleFrames = 600;

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The corner (0..2) where a triangle has one edge exactly upright and one exactly level on
// screen while the texture runs along one of them, i.e. half of a rectangle showing its picture
// turned by a quarter; -1 if there is none.
int TurnedRightAngle(const RenderVertex* const p[3]) {
  for (int k = 0; k < 3; ++k) {
    const RenderVertex& r = *p[k];
    const RenderVertex& a = *p[(k + 1) % 3];
    const RenderVertex& b = *p[(k + 2) % 3];
    const RenderVertex* upright = r.x == a.x && r.y == b.y ? &a : r.y == a.y && r.x == b.x ? &b : nullptr;
    if (!upright) continue;
    const RenderVertex& level = upright == &a ? b : a;
    if (upright->u != r.u || level.v != r.v) return k;
  }
  return -1;
}
}  // namespace

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::ForWindow(SDL_Window* window, bool vsync) {
  std::unique_ptr<SdlRenderDevice> d(new SdlRenderDevice());
  Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  d->renderer = SDL_CreateRenderer(window, -1, flags);
  if (!d->renderer) {
    Log::Warn(std::string("no accelerated renderer (") + SDL_GetError() + "), using the software one");
    d->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!d->renderer) {
    Log::Error(std::string("no renderer for the window: ") + SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(d->renderer, &info);
  d->rendererName = info.name ? info.name : "unknown";
  d->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  d->hasVsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  SDL_SetRenderDrawBlendMode(d->renderer, SDL_BLENDMODE_NONE);
  return d;
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::Offscreen(int width, int height) {
  std::unique_ptr<SdlRenderDevice> d(new SdlRenderDevice());
  if (!d->ResizeOffscreen(width, height)) return nullptr;
  d->rendererName = "software (offscreen)";
  d->software = true;
  return d;
}

bool SdlRenderDevice::ResizeOffscreen(int w, int h) {
  if (renderer && !surface) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    Log::Error(std::string("offscreen image could not be made: ") + SDL_GetError());
    return false;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    Log::Error(std::string("software renderer could not be made: ") + SDL_GetError());
    SDL_FreeSurface(s);
    return false;
  }
  DropTextures();
  if (renderer) SDL_DestroyRenderer(renderer);
  if (surface) SDL_FreeSurface(surface);
  renderer = r;
  surface = s;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  return true;
}

SdlRenderDevice::~SdlRenderDevice() {
  DropTextures();
  if (renderer) SDL_DestroyRenderer(renderer);
  if (surface) SDL_FreeSurface(surface);
}

void SdlRenderDevice::DropTextures() {
  for (auto& [id, c] : textures) SDL_DestroyTexture(c.texture);
  textures.clear();
}

std::string SdlRenderDevice::name() const { return rendererName; }

int SdlRenderDevice::width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  return w;
}
int SdlRenderDevice::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  return h;
}

void SdlRenderDevice::SetViewport(const DeviceRect& rect) {
  SDL_Rect r{rect.x, rect.y, rect.width, rect.height};
  SDL_RenderSetViewport(renderer, &r);
}

void SdlRenderDevice::Clear(Color c) {
  // SDL_RenderClear ignores the viewport; a second camera with a smaller rect clears only its part.
  SDL_SetRenderDrawColor(renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
  SDL_RenderFillRect(renderer, nullptr);
}

SDL_Texture* SdlRenderDevice::Upload(const Texture& t) {
  CachedTexture& c = textures[t.id()];
  if (!c.texture) {
    c.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t.width(), t.height());
    if (!c.texture) {
      Log::Error(std::string("texture could not be made: ") + SDL_GetError());
      textures.erase(t.id());
      return nullptr;
    }
    SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
    c.version = t.version() + 1;  // forces the first upload below
  }
  if (c.version != t.version()) {
    SDL_UpdateTexture(c.texture, nullptr, t.Data().data(), t.width() * 4);
    c.version = t.version();
  }
  c.lastUsed = frame;
  return c.texture;
}

void SdlRenderDevice::DrawTriangles(const Texture* texture, const RenderVertex* vertices, int vertexCount,
                                    const int* indices, int indexCount) {
  if (vertexCount <= 0) return;
  SDL_Texture* tex = nullptr;
  if (texture && !(tex = Upload(*texture))) return;
  if (software && tex && UnpairQuarterTurns(vertices, vertexCount, indices, indexCount)) {
    SDL_RenderGeometry(renderer, tex, reinterpret_cast<const SDL_Vertex*>(flat.data()), static_cast<int>(flat.size()),
                       nullptr, 0);
    return;
  }
  SDL_RenderGeometry(renderer, tex, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices, indexCount);
}

// SDL's software renderer (2.26) draws two triangles that make an axis-aligned rectangle (split
// from its top-left to its bottom-right corner) as a copy of the texture's rectangle into it,
// which keeps mirroring but drops a quarter turn: a sprite at exactly ±90° filled its turned box
// with the unturned picture, squashed. Moving the right-angle corner of each such triangle by the
// smallest float step leaves no rectangle to find, so they go down the triangle path; the step is
// far below what the rasteriser resolves. Each of those triangles gets corners of its own first:
// moving a corner shared with the next quad of a strip could line that quad up again. False (draw
// the batch as it is) when nothing is turned so.
bool SdlRenderDevice::UnpairQuarterTurns(const RenderVertex* vertices, int vertexCount, const int* indices,
                                         int indexCount) {
  int count = indices ? indexCount : vertexCount;  // without indices the vertices go in threes
  if (count % 3 != 0) return false;               // SDL refuses the batch itself
  auto corner = [&](int k) -> const RenderVertex* {
    int i = indices ? indices[k] : k;
    return i >= 0 && i < vertexCount ? &vertices[i] : nullptr;
  };
  bool turned = false;
  for (int t = 0; t + 2 < count; t += 3) {
    const RenderVertex* p[3] = {corner(t), corner(t + 1), corner(t + 2)};
    if (!p[0] || !p[1] || !p[2]) return false;  // SDL refuses the batch itself
    turned = turned || TurnedRightAngle(p) >= 0;
  }
  if (!turned) return false;
  flat.clear();
  for (int t = 0; t + 2 < count; t += 3) {
    const RenderVertex* p[3] = {corner(t), corner(t + 1), corner(t + 2)};
    int k = TurnedRightAngle(p);
    for (const RenderVertex* v : p) flat.push_back(*v);
    if (k >= 0) {
      float& x = flat[flat.size() - 3 + static_cast<size_t>(k)].x;
      x = std::nextafter(x, std::numeric_limits<float>::infinity());
    }
  }
  return true;
}

bool SdlRenderDevice::ReadPixels(Texture& out) {
  if (out.width() != width() || out.height() != height()) {
    Log::Error("ReadPixels needs a texture of the output size");
    return false;
  }
  SDL_RenderSetViewport(renderer, nullptr);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.Data().data(), out.width() * 4) != 0) {
    Log::Error(std::string("frame could not be read back: ") + SDL_GetError());
    return false;
  }
  out.MarkChanged();
  return true;
}

void SdlRenderDevice::Present() {
  SDL_RenderPresent(renderer);
  ++frame;
  if (frame % 60 != 0) return;
  for (auto it = textures.begin(); it != textures.end();) {
    if (frame - it->second.lastUsed > kTextureIdleFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace qm
