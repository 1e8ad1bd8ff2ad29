/*
 * Casts a sight ray and steps its angle; the caller keeps angle and deltaAngle between calls, so
 * each creature sweeps on its own.
 */
#include "game/actors/SightRays.h"

#include "engine/physics/Physics2D.h"

namespace quill {

namespace {
constexpr float AngleStep = 0.15707964f;                   // 9°
constexpr float SweepSpan = 2.3561945f - SightRays::Horizontal;  // down to 45° below
constexpr float OffsetStep = 0.034906585f;                 // 2°
constexpr float OffsetLimit = 0.34906584f;                 // 20°
constexpr float Slack = 1e-4f;  // summed steps must not miss a limit by rounding
}  // namespace

SightRays::Ray SightRays::Cast(qm::Vec2 eyes, int side, float s, float c, uint32_t mask) {
  float k = static_cast<float>(side);
  Ray ray;
  ray.origin = {eyes.x + SideOffset * k, eyes.y};
  ray.hit = qm::Physics2D::Raycast(ray.origin, {s * k, c}, Length, mask);
  return ray;
}

void SightRays::Advance(float& angle, float& deltaAngle) {
  angle += AngleStep;
  // From 90° with no offset the angle goes 99°, 108°, 117°, 126°; the next step reaches 135°, so
  // it returns to 90° and the offset becomes 2°.
  if (angle < deltaAngle + Horizontal + SweepSpan - Slack) return;
  angle = deltaAngle + Horizontal;
  deltaAngle += OffsetStep;
  if (deltaAngle >= OffsetLimit - Slack) deltaAngle = 0;
}

}  // namespace quill
