#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RichText.h"

namespace qm {

class GlyphAtlas;
struct FontFace;
struct Sprite;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// How to lay a text out: the box, wrapping, alignment and the screen scale glyphs are drawn at.
struct TextLayoutParams {
  std::string font;
  float width = 0, height = 0;       // canvas units
  bool wrap = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  float pixelsPerUnit = 1;           // device pixels per canvas unit
  float sizeScale = 1;               // best fit shrinks every size by this
};

// A placed glyph or inline sprite. Positions are in canvas units from the box's top-left
// corner, y growing downwards.
struct TextItem {
  const FontFace* face = nullptr;    // glyphs
  uint32_t codepoint = 0;
  float penX = 0, lineTop = 0;       // where the face's line box starts
  std::shared_ptr<Sprite> sprite;    // sprites
  float x = 0, y = 0, width = 0, height = 0;
  Color color;
};

// Breaks rich text into lines (at spaces where it can, inside a word where it must) and
// places every glyph and sprite.
class TextLayout {
 public:
  std::vector<TextItem> items;
  float width = 0, height = 0;   // of the laid-out block
  int lineCount = 0;
  bool fits = true;              // inside the box (height always; width when not wrapping)

  using SpriteLookup = std::shared_ptr<Sprite> (*)(const void* owner, const RichRun& run);
  static TextLayout Build(const std::vector<RichRun>& runs, const TextLayoutParams& params, GlyphAtlas& atlas,
                          SpriteLookup lookup, const void* owner);
};

// UTF-8 to code points; malformed bytes read as U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& s);

}  // namespace qm
