#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace qm {

// A font file opened at one pixel size (and outline width).
struct FontFace {
  TTF_Font* font = nullptr;
  int pixelSize = 0;
  int outline = 0;
  float ascent = 0, descent = 0, lineSkip = 0;  // pixels; descent is negative
};

// A glyph's image in the atlas: where it is, and where it sits relative to the pen position
// on the line's top edge, all in pixels.
struct GlyphImage {
  int page = 0;
  int x = 0, y = 0, width = 0, height = 0;
  float offsetX = 0, offsetY = 0;  // from the pen position, down from the line top
};

// Glyphs drawn once by SDL_ttf into shared atlas pages, so texts draw from cached images
// rather than rasterising every frame. White glyphs with coverage in alpha; texts tint them.
class GlyphAtlas {
 public:
  static constexpr int PageSize = 1024;
  GlyphAtlas();
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // A font by file name or full path: a full path as given, else assets/fonts/<name>, else
  // the DejaVu folder. Null (logged once) when it cannot be opened.
  const FontFace* Face(const std::string& font, int pixelSize, int outline = 0);
  float Advance(const FontFace& face, uint32_t codepoint);
  float Kerning(const FontFace& face, uint32_t previous, uint32_t codepoint);
  // The glyph's image, drawn into a page the first time; null for glyphs with no ink.
  const GlyphImage* Image(const FontFace& face, uint32_t codepoint);
  const Texture* PageTexture(int page) const { return pages[static_cast<size_t>(page)].texture.get(); }

  // How many glyph images have been drawn so far (for checks that caching works).
  int rasterisedGlyphs() const { return rasterised; }
  static std::string ResolveFontFile(const std::string& font);

 private:
  struct Page {
    std::shared_ptr<Texture> texture;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
  };
  using FaceKey = std::tuple<std::string, int, int>;
  using GlyphKey = std::pair<const FontFace*, uint32_t>;
  struct GlyphKeyHash {
    size_t operator()(const GlyphKey& k) const { return std::hash<const void*>()(k.first) ^ (k.second * 0x9E3779B9u); }
  };
  bool Place(int w, int h, int& page, int& x, int& y);

  std::map<FaceKey, std::unique_ptr<FontFace>> faces;
  std::map<std::string, bool> failedFonts;
  std::unordered_map<GlyphKey, std::unique_ptr<GlyphImage>, GlyphKeyHash> images;
  std::unordered_map<GlyphKey, float, GlyphKeyHash> advances;
  std::vector<Page> pages;
  int rasterised = 0;
  bool ttfReady = false;
};

}  // namespace qm
