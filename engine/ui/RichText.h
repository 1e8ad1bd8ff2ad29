#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace qm {

// One stretch of text in one style, or one inline sprite.
struct RichRun {
  std::string text;         // UTF-8, tags removed; empty for a sprite
  float size = 0;           // font size in canvas units
  Color color;
  bool isSprite = false;
  int spriteIndex = -1;     // <sprite=N>
  std::string spriteName;   // <sprite=name>
  bool operator==(const RichRun&) const = default;
};

// The tags texts may carry: <size=N>…</size>, <color=#RRGGBB(AA)>…</color> and <sprite=N> or
// <sprite=name>. Tags nest; a closing tag ends the innermost open tag of its kind. A tag left
// open ends with the text. Anything else in angle brackets — an unknown tag, a bad value, a
// closing tag with nothing to close — is shown as written, so a typo stays visible.
class RichText {
 public:
  static std::vector<RichRun> Parse(const std::string& source, float baseSize, Color baseColor);
};

}  // namespace qm
