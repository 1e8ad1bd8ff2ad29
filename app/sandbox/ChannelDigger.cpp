/*
 * Walks the segments between neighbouring points and stamps evenly along each; fewer than two
 * points dig nothing.
 */
#include "app/sandbox/ChannelDigger.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Reflect.h"

namespace qm {

QM_FIELDS(ChannelDigger, points, width, step, layerMask)

void ChannelDigger::Dig() {
  // The floor keeps a zero step from dividing by zero below.
  float spacing = std::max(step, 0.005f);
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    Vec2 a = points[i], b = points[i + 1];
    // Rounded up, so gaps never exceed the spacing: 0.12 at 0.05 gives 3 steps, 4 stamps.
    int n = std::max(1, static_cast<int>(std::ceil(Vec2::Distance(a, b) / spacing)));
    for (int k = 0; k <= n; ++k)
      ErasableSprite::StampAll(Vec2::Lerp(a, b, static_cast<float>(k) / static_cast<float>(n)), {width, width}, 0,
                               StampShape::Round, 1, layerMask);
  }
}

}  // namespace qm
