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
// The corner (0..2) where a triangle has one edge exactly upright and one exactly level on
// screen; -1 if there is none.
int RightAngle(const RenderVertex* const p[3]) {
  for (int k = 0; k < 3; ++k) {
    const RenderVertex& r = *p[k];
    const RenderVertex& a = *p[(k + 1) % 3];
    const RenderVertex& b = *p[(k + 2) % 3];
    if ((r.x == a.x && r.y == b.y) || (r.y == a.y && r.x == b.x)) return k;
  }
  return -1;
}

// SDL's software triangle filler (2.26) maps a large triangle's texture wrongly: on a picture
// covering the screen the half below one diagonal came out shifted and enlarged (the home
// screen's castle grew a second roof, a cloud was cut by a slanted edge), where the hardware
// renderers draw it right. Triangles no larger than this on screen come out as they should.
constexpr float kSoftwareTriangleSpan = 192.0f;

float Span(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c) {
  const float w = std::max({a.x, b.x, c.x}) - std::min({a.x, b.x, c.x});
  const float h = std::max({a.y, b.y, c.y}) - std::min({a.y, b.y, c.y});
  return std::max(w, h);
}

RenderVertex Midpoint(const RenderVertex& a, const RenderVertex& b) {
  auto mid = [](uint8_t p, uint8_t q) { return static_cast<uint8_t>((static_cast<int>(p) + static_cast<int>(q) + 1) / 2); };
  return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, mid(a.r, b.r), mid(a.g, b.g), mid(a.b, b.b), mid(a.a, b.a),
          (a.u + b.u) * 0.5f, (a.v + b.v) * 0.5f};
}

// Splits a triangle at its edges' midpoints until every piece is small enough.
void Subdivide(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c, std::vector<RenderVertex>& out) {
  if (Span(a, b, c) <= kSoftwareTriangleSpan) {
    out.insert(out.end(), {a, b, c});
    return;
  }
  const RenderVertex ab = Midpoint(a, b), bc = Midpoint(b, c), ca = Midpoint(c, a);
  Subdivide(a, ab, ca, out);
  Subdivide(ab, b, bc, out);
  Subdivide(ca, bc, c, out);
  Subdivide(ab, bc, ca, out);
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
  if (software && tex && PrepareSoftwareBatch(vertices, vertexCount, indices, indexCount)) {
    SDL_RenderGeometry(renderer, tex, reinterpret_cast<const SDL_Vertex*>(flat.data()), static_cast<int>(flat.size()),
                       nullptr, 0);
    return;
  }
  SDL_RenderGeometry(renderer, tex, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices, indexCount);
}

// Works round two faults of SDL's software renderer (2.26) in one copy of the batch, one vertex
// per corner; false (draw the batch as it is) when neither applies.
//
// Large triangles are cut into small ones (see kSoftwareTriangleSpan). Pieces of a cut picture
// that pair into rectangles would go down the copy path below, which puts small parts of a large
// picture a pixel or more off, so every right-angled piece is nudged off it as well.
//
// Two triangles that make an axis-aligned rectangle (split from its top-left to its bottom-right
// corner) are drawn as a copy of the texture's rectangle into it, which keeps mirroring but
// drops a quarter turn: a sprite at exactly ±90° filled its turned box with the unturned picture,
// squashed. Moving the right-angle corner of each such triangle by the smallest float step
// leaves no rectangle to find, so they go down the triangle path; the step is far below what the
// rasteriser resolves. Each triangle has corners of its own, so moving one never lines up the
// next quad of a strip again.
bool SdlRenderDevice::PrepareSoftwareBatch(const RenderVertex* vertices, int vertexCount, const int* indices,
                                           int indexCount) {
  int count = indices ? indexCount : vertexCount;  // without indices the vertices go in threes
  if (count % 3 != 0) return false;               // SDL refuses the batch itself
  auto corner = [&](int k) -> const RenderVertex* {
    int i = indices ? indices[k] : k;
    return i >= 0 && i < vertexCount ? &vertices[i] : nullptr;
  };
  bool isTurned = false, isLarge = false;
  for (int t = 0; t + 2 < count; t += 3) {
    const RenderVertex* p[3] = {corner(t), corner(t + 1), corner(t + 2)};
    if (!p[0] || !p[1] || !p[2]) return false;  // SDL refuses the batch itself
    isTurned = isTurned || TurnedRightAngle(p) >= 0;
    isLarge = isLarge || Span(*p[0], *p[1], *p[2]) > kSoftwareTriangleSpan;
  }
  if (!isTurned && !isLarge) return false;
  flat.clear();
  for (int t = 0; t + 2 < count; t += 3) Subdivide(*corner(t), *corner(t + 1), *corner(t + 2), flat);
  for (size_t t = 0; t + 2 < flat.size(); t += 3) {
    const RenderVertex* p[3] = {&flat[t], &flat[t + 1], &flat[t + 2]};
    const int k = isLarge ? RightAngle(p) : TurnedRightAngle(p);
    if (k < 0) continue;
    float& x = flat[t + static_cast<size_t>(k)].x;
    x = std::nextafter(x, std::numeric_limits<float>::infinity());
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
