/*
 * Opens fonts through SDL_ttf and keeps their glyphs in shared texture pages. Face() yields the
 * FontFace that the metric and image calls take, and its address is part of their cache keys.
 * Image() renders a glyph on first use, trims it, asks Place() for a spot and copies the pixels
 * there. Faces and images sit behind unique_ptr, so pointers handed out stay valid as the maps
 * grow, until the atlas is destroyed.
 */
#include "engine/ui/GlyphAtlas.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/reflect/Assets.h"

namespace qm {

namespace {
constexpr int kPadding = 1;  // keeps neighbours out of the filtered edges
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";
bool IsFile(const std::string& p) {
  // The error_code overload reports a bad path as false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}
}  // namespace

GlyphAtlas::GlyphAtlas() {
  // SDL_ttf counts its users, so every atlas holds one start and releases it when it goes.
  ttfReady = TTF_Init() == 0;
  if (!ttfReady) Log::Error(std::string("text: SDL_ttf could not start: ") + TTF_GetError());
}

GlyphAtlas::~GlyphAtlas() {
  // Fonts must be closed before TTF_Quit() shuts the library down.
  for (auto& [_, f] : faces) TTF_CloseFont(f->font);
  if (ttfReady) TTF_Quit();
}

std::string GlyphAtlas::ResolveFontFile(const std::string& font) {
  if (font.empty()) return "";
  if (font[0] == '/') return IsFile(font) ? font : "";
  if (Assets::Exists("fonts/" + font)) return Assets::FullPath("fonts/" + font);
  std::string system = kSystemFontDir + font;
  return IsFile(system) ? system : "";
}

const FontFace* GlyphAtlas::Face(const std::string& font, int pixelSize, int outline) {
  pixelSize = std::clamp(pixelSize, 1, 1024);
  FaceKey key{font, pixelSize, outline};
  if (auto it = faces.find(key); it != faces.end()) return it->second.get();
  // Failures are remembered by font name alone, so one failed open stops further tries at any size
  // or outline not already cached.
  if (!ttfReady || failedFonts.count(font)) return nullptr;
  std::string file = ResolveFontFile(font);
  TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
  if (!f) {
    Log::Error("text: no font '" + font + "'" + (file.empty() ? std::string() : std::string(": ") + TTF_GetError()));
    failedFonts[font] = true;
    return nullptr;
  }
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  if (outline > 0) TTF_SetFontOutline(f, outline);
  auto face = std::make_unique<FontFace>();
  face->font = f;
  face->pixelSize = pixelSize;
  face->outline = outline;
  face->ascent = static_cast<float>(TTF_FontAscent(f));
  face->descent = static_cast<float>(TTF_FontDescent(f));
  face->lineSkip = static_cast<float>(TTF_FontLineSkip(f));
  return (faces[key] = std::move(face)).get();
}

float GlyphAtlas::Advance(const FontFace& face, uint32_t cp) {
  GlyphKey key{&face, cp};
  if (auto it = advances.find(key); it != advances.end()) return it->second;
  int minx, maxx, miny, maxy, advance = 0;
  // A glyph without metrics is cached with advance 0, so it takes no room on the line.
  if (TTF_GlyphMetrics32(face.font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;
  return advances[key] = static_cast<float>(advance);
}

float GlyphAtlas::Kerning(const FontFace& face, uint32_t previous, uint32_t cp) {
  // Zero means there is no previous glyph, as at the start of a run.
  if (!previous) return 0;
  return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face.font, previous, cp));
}

bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
  // This check guarantees that a fresh page can hold the glyph, so the second attempt below
  // succeeds.
  if (w + kPadding > PageSize || h + kPadding > PageSize) return false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!pages.empty()) {
      Page& p = pages.back();
      // Glyphs fill a shelf from left to right. At shelfX 1000 a glyph 30 wide needs 1031 of 1024
      // pixels, so a new shelf starts below the tallest glyph of the current one.
      if (p.shelfX + w + kPadding > PageSize) {
        p.shelfY += p.shelfHeight;
        p.shelfX = 0;
        p.shelfHeight = 0;
      }
      if (p.shelfY + h + kPadding <= PageSize) {
        page = static_cast<int>(pages.size()) - 1;
        x = p.shelfX;
        y = p.shelfY;
        p.shelfX += w + kPadding;
        p.shelfHeight = std::max(p.shelfHeight, h + kPadding);
        return true;
      }
    }
    Page fresh;
    fresh.texture = std::make_shared<Texture>(PageSize, PageSize);
    // Cleared to transparent, so the padding between glyphs adds no colour or coverage when
    // sampled.
    std::fill(fresh.texture->Data().begin(), fresh.texture->Data().end(), 0);
    pages.push_back(std::move(fresh));
  }
  return false;
}

const GlyphImage* GlyphAtlas::Image(const FontFace& face, uint32_t cp) {
  GlyphKey key{&face, cp};
  if (auto it = images.find(key); it != images.end()) return it->second.get();
  // The empty slot is stored before rendering, so a glyph that fails, has no ink or doesn't fit
  // stays cached as null and isn't rendered again.
  std::unique_ptr<GlyphImage>& slot = images[key];
  SDL_Surface* raw = TTF_RenderGlyph32_Blended(face.font, cp, SDL_Color{255, 255, 255, 255});
  if (!raw) return nullptr;
  // On little-endian machines this format lays bytes out as R, G, B, A, which is why alphaAt()
  // reads offset 3.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(raw);
  if (!s) return nullptr;
  ++rasterised;
  // Trim to the inked box so pages hold more glyphs.
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  auto alphaAt = [&](int x, int y) { return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3]; };
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (alphaAt(x, y)) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  // x1 stays -1 when no pixel has any alpha, as for a space.
  if (x1 >= 0) {
    int w = x1 - x0 + 1, h = y1 - y0 + 1, page = 0, px = 0, py = 0;
    if (Place(w, h, page, px, py)) {
      Texture& t = *pages[static_cast<size_t>(page)].texture;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          uint8_t* d = t.Pixel(px + x, py + y);
          d[0] = d[1] = d[2] = 255;
          d[3] = alphaAt(x0 + x, y0 + y);
        }
      t.MarkChanged();
      // Outlined faces draw the same glyph grown by the outline on every side.
      slot = std::make_unique<GlyphImage>(GlyphImage{page, px, py, w, h, static_cast<float>(x0 - face.outline),
                                                     static_cast<float>(y0 - face.outline)});
    } else {
      Log::Warn("text: glyph too large for the atlas at " + std::to_string(face.pixelSize) + " px");
    }
  }
  SDL_FreeSurface(s);
  return slot.get();
}

}  // namespace qm
