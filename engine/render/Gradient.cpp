#include "engine/render/Gradient.h"

#include "engine/reflect/Reflect.h"

namespace qm {

QM_STRUCT(GradientKey, time, color)
QM_STRUCT(Gradient, keys)

// Keys as authored may come in any order; the few keys a gradient has make a scan cheap.
Color Gradient::Evaluate(float t) const {
  if (keys.empty()) return Color::White();
  const GradientKey* lo = nullptr;
  const GradientKey* hi = nullptr;
  for (const GradientKey& k : keys) {
    if (k.time <= t && (!lo || k.time >= lo->time)) lo = &k;
    if (k.time >= t && (!hi || k.time < hi->time)) hi = &k;
  }
  if (!lo) return hi->color;
  if (!hi || hi->time <= lo->time) return lo->color;
  return Color::Lerp(lo->color, hi->color, (t - lo->time) / (hi->time - lo->time));
}

}  // namespace qm
