#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIRect.h"

namespace qm {

class UIDrawList;

// Base of what a canvas draws (images, texts). A graphic with `raycastTarget` set catches
// pointer presses over its rectangle, so they reach the UI (and never the world below).
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  // Draws into `list` at `node`; `multiply` carries the tint and the canvas groups' alpha.
  virtual void Populate(UIDrawList& list, const UINode& node, Color multiply) = 0;

  // A colour laid over `color` by controls (a button's pressed tint) without touching it.
  void SetTint(Color c) { tint = c; }
  Color currentTint() const { return tint; }

 private:
  Color tint = Color::White();
};

}  // namespace qm
