/*
 * Works out how many window pixels one canvas unit covers, and sizes the root rectangle from it.
 * The factor is recomputed from Screen on each call, so a resized window needs no refresh here.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Screen.h"
#include "engine/ui/UISystem.h"

namespace qm {

QM_ENUM(CanvasScaleMode, Expand, Shrink, MatchWidthOrHeight)
QM_FIELDS(Canvas, referenceResolution, scaleMode, matchWidthOrHeight, sortingOrder)

float Canvas::scaleFactor() const {
  // With a 1080x1920 reference on a 1080x2400 window, sx is 1 and sy is 1.25; Expand picks 1,
  // giving a 1080x2400 canvas. The floor of 1 avoids dividing by a zero reference.
  float sx = static_cast<float>(Screen::width) / std::max(1.0f, referenceResolution.x);
  float sy = static_cast<float>(Screen::height) / std::max(1.0f, referenceResolution.y);
  switch (scaleMode) {
    case CanvasScaleMode::Expand: return std::min(sx, sy);
    case CanvasScaleMode::Shrink: return std::max(sx, sy);
    case CanvasScaleMode::MatchWidthOrHeight: {
      // Blending in log space keeps a half-way match fair to both axes.
      float t = Mathf::Clamp01(matchWidthOrHeight);
      return std::exp(std::log(sx) * (1 - t) + std::log(sy) * t);
    }
  }
  return sx;
}

Vec2 Canvas::size() const {
  float s = scaleFactor();
  return {static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
}

UINode Canvas::RootNode() const { return {Affine2D{}, {{0, 0}, size()}}; }

void Canvas::OnEnable() {
  if (Engine* e = Engine::Current()) e->GetSystem<UISystem>().Register(this);
}

void Canvas::OnDisable() {
  if (Engine* e = Engine::Current())
    if (UISystem* ui = e->FindSystem<UISystem>()) ui->Unregister(this);
}

}  // namespace qm
