/*
 * Evaluates a keyed curve by scanning for the nearest key on either side of t, whatever order the
 * keys are listed in.
 */
#include "engine/render/Curve.h"

#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace qm {

QM_STRUCT(CurveKey, time, value)
QM_STRUCT(Curve, keys)

float Curve::Evaluate(float t) const {
  if (keys.empty()) return 1;
  const CurveKey* lo = nullptr;
  const CurveKey* hi = nullptr;
  for (const CurveKey& k : keys) {
    if (k.time <= t && (!lo || k.time >= lo->time)) lo = &k;
    if (k.time >= t && (!hi || k.time < hi->time)) hi = &k;
  }
  if (!lo) return hi->value;
  // Past the last key, or exactly on a key, where the span divided by below would be zero.
  if (!hi || hi->time <= lo->time) return lo->value;
  return Mathf::Lerp(lo->value, hi->value, (t - lo->time) / (hi->time - lo->time));
}

}  // namespace qm
