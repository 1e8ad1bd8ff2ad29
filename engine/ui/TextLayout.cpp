/*
 * Turns styled runs into placed glyphs and sprites in four stages: runs become pieces, pieces are
 * split into lines held as index ranges, each line is measured, and then the items are placed.
 * Font metrics come in device pixels and are converted to canvas units early, so the later stages
 * work in canvas units with y growing downwards. Measuring and placing add up advances and kerning
 * in the same way, which alignment depends on.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/ui/GlyphAtlas.h"

namespace qm {

std::vector<uint32_t> DecodeUtf8(const std::string& s) {
  std::vector<uint32_t> out;
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A stray continuation byte, or a sequence cut off by the end of the string, becomes one
    // U+FFFD, and decoding goes on at the next byte.
    if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= s.size())) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: for C3 A9 it leaves 3, and the loop makes (3 << 6) |
    // 0x29 = 0xE9.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc >> 6) != 2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // After a bad sequence only the lead byte is skipped, so a valid character right behind it is
    // not swallowed.
    i += ok ? static_cast<size_t>(extra) + 1 : 1;
  }
  return out;
}

namespace {
struct Piece {
  const FontFace* face = nullptr;
  uint32_t cp = 0;
  std::shared_ptr<Sprite> sprite;
  float advance = 0, ascent = 0, descent = 0, lineSkip = 0;  // canvas units
  float spriteHeight = 0;
  Color color;
  bool IsSpace() const { return !sprite && (cp == ' ' || cp == '\t'); }
  bool IsBreak() const { return !sprite && cp == '\n'; }
};

struct Line {
  size_t begin, end;  // pieces [begin, end)
};
}  // namespace

TextLayout TextLayout::Build(const std::vector<RichRun>& runs, const TextLayoutParams& p, GlyphAtlas& atlas,
                             SpriteLookup lookup, const void* owner) {
  TextLayout out;
  const float unit = 1.0f / std::max(p.pixelsPerUnit, 1e-4f);
  auto faceFor = [&](float size) {
    return atlas.Face(p.font, static_cast<int>(std::lround(std::max(1.0f, size * p.sizeScale * p.pixelsPerUnit))));
  };
  std::vector<Piece> pieces;
  float baseSkip = 0, baseAscent = 0, baseDescent = 0;
  for (const RichRun& run : runs) {
    const FontFace* face = faceFor(run.size);
    if (!face) continue;
    // The first usable face supplies the metrics for lines that hold no pieces, such as blank
    // ones.
    if (baseSkip == 0) baseSkip = face->lineSkip * unit, baseAscent = face->ascent * unit, baseDescent = face->descent * unit;
    if (run.isSprite) {
      auto s = lookup ? lookup(owner, run) : nullptr;
      if (!s || s->rect.height <= 0) continue;
      Piece pc;
      pc.sprite = s;
      pc.spriteHeight = run.size * p.sizeScale * 1.1f;
      // The width follows the sprite's proportions, plus a small gap: at size 50 a 2:1 sprite is
      // 55 high and advances 110 + 4 = 114.
      pc.advance = pc.spriteHeight * s->rect.width / s->rect.height + run.size * p.sizeScale * 0.08f;
      pc.ascent = face->ascent * unit;
      pc.descent = face->descent * unit;
      pc.lineSkip = face->lineSkip * unit;
      pc.color = Color{1, 1, 1, run.color.a};
      pieces.push_back(std::move(pc));
      continue;
    }
    for (uint32_t cp : DecodeUtf8(run.text)) {
      if (cp == '\r') continue;
      Piece pc;
      pc.face = face;
      pc.cp = cp;
      pc.advance = cp == '\n' ? 0 : atlas.Advance(*face, cp) * unit;
      pc.ascent = face->ascent * unit;
      pc.descent = face->descent * unit;
      pc.lineSkip = face->lineSkip * unit;
      pc.color = run.color;
      pieces.push_back(pc);
    }
  }

  // Line breaks.
  std::vector<Line> lines;
  size_t lineStart = 0;
  float x = 0;
  long lastSpace = -1;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& pc = pieces[i];
    if (pc.IsBreak()) {
      lines.push_back({lineStart, i});
      lineStart = i + 1;
      x = 0;
      lastSpace = -1;
      continue;
    }
    // Requiring i > lineStart puts at least one piece on each wrapped line, so a very narrow box
    // cannot stall the loop. Spaces never force a break; they may hang over the edge.
    if (p.wrap && x + pc.advance > p.width + 1e-3f && i > lineStart && !pc.IsSpace()) {
      if (lastSpace >= static_cast<long>(lineStart)) {
        // The space at the break belongs to neither line.
        lines.push_back({lineStart, static_cast<size_t>(lastSpace)});
        lineStart = static_cast<size_t>(lastSpace) + 1;
      } else {
        lines.push_back({lineStart, i});
        lineStart = i;
      }
      x = 0;
      // Pieces after that space move down and are counted again. With 10-wide pieces and a width
      // of 45, "aa bb" overflows at the last b, so the new line starts with x = 10 for the first
      // b.
      for (size_t k = lineStart; k < i; ++k) x += pieces[k].advance;
      lastSpace = -1;
    }
    if (pc.IsSpace()) lastSpace = static_cast<long>(i);
    x += pc.advance;
  }
  lines.push_back({lineStart, pieces.size()});

  // Placement.
  struct Placed {
    float width, ascent, descent, lineHeight;
  };
  std::vector<Placed> metrics;
  for (const Line& l : lines) {
    Placed m{0, baseAscent, baseDescent, baseSkip};
    bool any = false;
    float w = 0, trimmed = 0;
    for (size_t i = l.begin; i < l.end; ++i) {
      const Piece& pc = pieces[i];
      if (!any) m = {0, pc.ascent, pc.descent, pc.lineSkip};
      any = true;
      m.ascent = std::max(m.ascent, pc.ascent);
      // Descent is negative below the baseline, so the smallest one reaches deepest.
      m.descent = std::min(m.descent, pc.descent);
      m.lineHeight = std::max(m.lineHeight, pc.lineSkip);
      if (i > l.begin && pc.face && pc.face == pieces[i - 1].face) w += atlas.Kerning(*pc.face, pieces[i - 1].cp, pc.cp) * unit;
      w += pc.advance;
      // Trailing spaces are left out of the width, so they do not push centred or right-aligned
      // lines aside.
      if (!pc.IsSpace()) trimmed = w;
    }
    m.width = trimmed;
    m.lineHeight *= p.lineSpacing;
    metrics.push_back(m);
  }
  // The last line counts only from ascent to descent. Two lines with skip 30, ascent 24, descent
  // -6 and spacing 1.5 make 45 + 30 = 75.
  float total = 0;
  for (size_t i = 0; i < metrics.size(); ++i)
    total += i + 1 < metrics.size() ? metrics[i].lineHeight : metrics[i].ascent - metrics[i].descent;
  // Relies on TextAnchor listing three columns per row: LowerCenter is 7, giving column 1 and row
  // 2.
  int col = static_cast<int>(p.alignment) % 3, row = static_cast<int>(p.alignment) / 3;
  // Text taller than the box makes this negative for middle and lower rows, so it spills out above
  // the top.
  float y = (p.height - total) * (row == 0 ? 0.0f : row == 1 ? 0.5f : 1.0f);
  out.height = total;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    const Placed& m = metrics[li];
    float baseline = y + m.ascent;
    float penX = (p.width - m.width) * (col == 0 ? 0.0f : col == 1 ? 0.5f : 1.0f);
    out.width = std::max(out.width, m.width);
    for (size_t i = l.begin; i < l.end; ++i) {
      const Piece& pc = pieces[i];
      if (i > l.begin && pc.face && pc.face == pieces[i - 1].face) penX += atlas.Kerning(*pc.face, pieces[i - 1].cp, pc.cp) * unit;
      TextItem item;
      item.color = pc.color;
      if (pc.sprite) {
        item.sprite = pc.sprite;
        item.height = pc.spriteHeight;
        item.width = pc.spriteHeight * pc.sprite->rect.width / pc.sprite->rect.height;
        item.x = penX;
        item.y = baseline - pc.spriteHeight * 0.82f;
        out.items.push_back(std::move(item));
      } else if (!pc.IsSpace()) {
        item.face = pc.face;
        item.codepoint = pc.cp;
        item.penX = penX;
        // Subtracting the piece's own ascent, not the line's, sets mixed sizes on one baseline.
        item.lineTop = baseline - pc.ascent;
        out.items.push_back(std::move(item));
      }
      penX += pc.advance;
    }
    y += m.lineHeight;
  }
  out.lineCount = static_cast<int>(lines.size());
  out.fits = total <= p.height + 1e-3f && (p.wrap || out.width <= p.width + 1e-3f);
  // A wrapped line can still be too wide, for example when a single glyph is wider than the box.
  if (p.wrap)
    for (auto& m : metrics) out.fits = out.fits && m.width <= p.width + 1e-3f;
  return out;
}

}  // namespace qm
