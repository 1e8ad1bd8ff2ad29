/*
 * Lays out a text element and draws it in layers: shadow, outline, then the text itself. Populate
 * calls Layout first, because DrawGlyphs reads the items and the pixel scale that Layout leaves in
 * the members. Layout rebuilds only when its key differs, and hands TextLayout a static callback
 * with this object as owner to find inline sprites.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"

namespace qm {

QM_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter,
        LowerRight)
QM_FIELDS_DERIVED(Text, Graphic, text, font, fontSize, alignment, wrap, lineSpacing, richText, bestFit, minSize, maxSize,
                  sprites, outlineColor, outlineWidth, shadowColor, shadowOffset)
QM_METHODS(Text, SetText)

std::shared_ptr<Sprite> Text::LookupSprite(const void* self, const RichRun& run) {
  const auto& list = static_cast<const Text*>(self)->sprites;
  // A negative index means the tag gave a name. An index past the list yields null, and the layout
  // then leaves the sprite out.
  if (run.spriteIndex >= 0) return run.spriteIndex < static_cast<int>(list.size()) ? list[static_cast<size_t>(run.spriteIndex)].get() : nullptr;
  for (const auto& s : list) {
    const std::string& path = s.Path();
    size_t slash = path.find_last_of('/');
    std::string stem = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // Only the last extension goes, so "coin.big.png" is found as "coin.big"; a name without a dot
    // stays whole, since substr accepts npos. The first match in the list wins.
    stem = stem.substr(0, stem.find_last_of('.'));
    if (stem == run.spriteName) return s.get();
  }
  return nullptr;
}

const TextLayout& Text::Layout(const UINode& node) {
  Canvas* canvas = GetComponentInParent<Canvas>();
  Engine* engine = Engine::Current();
  float ppu = canvas ? canvas->scaleFactor() : 1.0f;
  // The node's size is in the key but not its position, so moving an element keeps its layout.
  // Colour belongs here because the runs carry it into the placed items.
  Key key{text, font, fontSize, node.rect.size.x, node.rect.size.y, ppu, lineSpacing, minSize, maxSize,
          alignment, wrap, richText, bestFit, color, sprites.size()};
  if (hasLayout && key == cachedKey) return layout;
  cachedKey = key;
  hasLayout = true;
  layout = {};
  if (!engine) return layout;
  GlyphAtlas& atlas = engine->GetSystem<UISystem>().glyphs();
  std::vector<RichRun> runs;
  if (richText) {
    runs = RichText::Parse(text, fontSize, color);
  } else {
    RichRun r;
    r.text = text;
    r.size = fontSize;
    r.color = color;
    runs.push_back(r);
  }
  TextLayoutParams p{font, node.rect.size.x, node.rect.size.y, wrap, alignment, lineSpacing, ppu, 1};
  fittedScale = 1;
  if (bestFit && fontSize > 0) {
    // The largest size that fits, by halving the range of whole sizes.
    int lo = static_cast<int>(std::ceil(minSize)), hi = static_cast<int>(std::floor(maxSize));
    // Starting from the minimum means that size is used even when it does not fit either.
    int best = lo;
    while (lo <= hi) {
      // For 12 to 120 the first try is 66; if it fits, 67 to 120 remain, otherwise 12 to 65. This
      // relies on every size below a fitting one fitting too, and takes about seven trial layouts
      // instead of 109.
      int mid = (lo + hi) / 2;
      p.sizeScale = static_cast<float>(mid) / fontSize;
      if (TextLayout::Build(runs, p, atlas, &LookupSprite, this).fits) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    // The scale applies to all runs, so tagged sizes keep their proportion: when 48 is fitted to
    // 24, a part tagged as 40 is shown at 20.
    fittedScale = static_cast<float>(best) / fontSize;
    p.sizeScale = fittedScale;
  }
  layout = TextLayout::Build(runs, p, atlas, &LookupSprite, this);
  return layout;
}

void Text::DrawGlyphs(UIDrawList& list, const UINode& node, GlyphAtlas& atlas, Vec2 offset, int outlinePx, Color tint,
                      bool ownColours) {
  // Glyph images are measured in device pixels; this turns them into canvas units at the same
  // scale the layout chose its faces for.
  float unit = 1.0f / std::max(cachedKey.pixelsPerUnit, 1e-4f);
  // Layout items count y downwards from the box's top, while the node's y grows upwards, so the
  // code below subtracts item heights from this corner.
  Vec2 topLeft{node.rect.min.x + offset.x, node.rect.max().y + offset.y};
  const FontFace* plainFace = nullptr;
  const FontFace* outlinedFace = nullptr;  // the outlined twin of plainFace
  for (const TextItem& it : layout.items) {
    Color c = ownColours ? it.color * tint : tint;
    if (it.sprite) {
      // Sprites have no outlined form, so they are left out of outline passes but still cast a
      // shadow in the plain one.
      if (outlinePx > 0 || !it.sprite->texture) continue;
      const Sprite& s = *it.sprite;
      float tw = static_cast<float>(s.texture->width()), th = static_cast<float>(s.texture->height());
      Vec2 lo{topLeft.x + it.x, topLeft.y - it.y - it.height}, hi{lo.x + it.width, lo.y + it.height};
      Vec2 corners[4] = {node.ToCanvas(lo), node.ToCanvas({hi.x, lo.y}), node.ToCanvas(hi), node.ToCanvas({lo.x, hi.y})};
      // The sprite's rect counts rows downwards in the texture, so the lower corners take the
      // larger v.
      float u0 = s.rect.x / tw, u1 = (s.rect.x + s.rect.width) / tw, v1 = s.rect.y / th, v0 = (s.rect.y + s.rect.height) / th;
      Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
      // In the text pass a sprite takes only its alpha from the item, so coloured text does not
      // stain it.
      list.Quad(s.texture.get(), corners, uvs, ownColours ? Color{tint.r, tint.g, tint.b, tint.a * it.color.a} : tint);
      continue;
    }
    const FontFace* face = it.face;
    if (outlinePx > 0) {
      // Neighbouring items usually share a face, so the outlined twin is looked up only when the
      // face changes.
      if (it.face != plainFace) {
        plainFace = it.face;
        outlinedFace = atlas.Face(font, it.face->pixelSize, outlinePx);
      }
      face = outlinedFace;
    }
    if (!face) continue;
    const GlyphImage* g = atlas.Image(*face, it.codepoint);
    if (!g) continue;
    // Outlined faces share the plain face's line top, so both line up on the baseline.
    Vec2 lo{topLeft.x + it.penX + g->offsetX * unit, topLeft.y - it.lineTop - (g->offsetY + static_cast<float>(g->height)) * unit};
    Vec2 hi{lo.x + static_cast<float>(g->width) * unit, lo.y + static_cast<float>(g->height) * unit};
    const Texture* page = atlas.PageTexture(g->page);
    float ps = static_cast<float>(GlyphAtlas::PageSize);
    Vec2 uvLo{static_cast<float>(g->x) / ps, static_cast<float>(g->y + g->height) / ps};
    Vec2 uvHi{static_cast<float>(g->x + g->width) / ps, static_cast<float>(g->y) / ps};
    Vec2 corners[4] = {node.ToCanvas(lo), node.ToCanvas({hi.x, lo.y}), node.ToCanvas(hi), node.ToCanvas({lo.x, hi.y})};
    Vec2 uvs[4] = {uvLo, {uvHi.x, uvLo.y}, uvHi, {uvLo.x, uvHi.y}};
    list.Quad(page, corners, uvs, c);
  }
}

void Text::Populate(UIDrawList& list, const UINode& node, Color multiply) {
  Engine* engine = Engine::Current();
  if (!engine || text.empty()) return;
  Layout(node);
  GlyphAtlas& atlas = engine->GetSystem<UISystem>().glyphs();
  // Outlines are whole device pixels: a width of 1.5 at scale 2 gives 3, and one that rounds to 0
  // draws none.
  int outlinePx = static_cast<int>(std::lround(outlineWidth * cachedKey.pixelsPerUnit));
  if (shadowOffset.x != 0 || shadowOffset.y != 0) {
    Color sc = shadowColor * multiply;
    DrawGlyphs(list, node, atlas, shadowOffset, outlinePx, sc, false);
    if (outlinePx > 0) DrawGlyphs(list, node, atlas, shadowOffset, 0, sc, false);
  }
  // Must come before the last pass, or the outline would be painted over the text's own colours.
  if (outlinePx > 0) DrawGlyphs(list, node, atlas, {0, 0}, outlinePx, outlineColor * multiply, false);
  DrawGlyphs(list, node, atlas, {0, 0}, 0, multiply, true);
}

}  // namespace qm
