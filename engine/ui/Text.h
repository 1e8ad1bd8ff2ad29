#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace qm {

class GlyphAtlas;

// Text in the element's rectangle, drawn with SDL_ttf glyphs cached in the UI's atlas.
// With `richText`, <size=N>, <color=#RRGGBB> and <sprite=N|name> tags style parts of it
// (RichText.h); sprites come from `sprites`, by index or by file name ("coin" for
// "art/coin.svg"). `bestFit` shrinks the text (between minSize and maxSize) until it fits.
// An optional outline and drop shadow keep titles readable over busy art.
class Text final : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  std::string font = "DejaVuSans-Bold.ttf";
  float fontSize = 48;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  float lineSpacing = 1;
  bool richText = true;
  bool bestFit = false;
  float minSize = 12;
  float maxSize = 120;
  std::vector<AssetRef<Sprite>> sprites;
  Color outlineColor{0, 0, 0, 1};
  float outlineWidth = 0;   // canvas units
  Color shadowColor{0, 0, 0, 0.5f};
  Vec2 shadowOffset{0, 0};  // canvas units; none when zero

  void SetText(const std::string& t) { text = t; }
  void Populate(UIDrawList& list, const UINode& node, Color multiply) override;

  // The layout for the current size of the element (rebuilt only when something changed).
  const TextLayout& Layout(const UINode& node);
  // The font size used after best fit.
  float shownFontSize() const { return fontSize * fittedScale; }

 private:
  struct Key {
    std::string text, font;
    float fontSize = 0, width = 0, height = 0, pixelsPerUnit = 0, lineSpacing = 0, minSize = 0, maxSize = 0;
    TextAnchor alignment{};
    bool wrap = false, richText = false, bestFit = false;
    Color color;
    size_t spriteCount = 0;
    bool operator==(const Key&) const = default;
  };
  static std::shared_ptr<Sprite> LookupSprite(const void* self, const RichRun& run);
  void DrawGlyphs(UIDrawList& list, const UINode& node, GlyphAtlas& atlas, Vec2 offset, int outlinePx, Color tint,
                  bool ownColours);

  Key cachedKey;
  bool hasLayout = false;
  TextLayout layout;
  float fittedScale = 1;
};

}  // namespace qm
