/*
 * Redraws the effect manager's live firework particles as canvas quads. Populate walks both shows
 * and passes each one with sparks to DrawShow, which maps world positions, measured from the
 * manager, onto this element. It only reads the particles; the particle systems go on simulating
 * them.
 */
#include "game/fx/FireworkLayer.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/UIDrawList.h"
#include "game/fx/EffectManager.h"

namespace quill {
QM_FIELDS_DERIVED(FireworkLayer, Graphic, unitsPerWorld)

int FireworkLayer::LiveSparks() {
  EffectManager* fx = EffectManager::Instance;
  if (!fx) return 0;
  int n = 0;
  for (const auto* shows : {&fx->fireworks, &fx->fireworks2})
    for (const auto& ps : *shows)
      if (ps && ps->isActiveAndEnabled()) n += ps->particleCount();
  return n;
}

void FireworkLayer::Populate(qm::UIDrawList& list, const qm::UINode& node, qm::Color multiply) {
  EffectManager* fx = EffectManager::Instance;
  if (!fx) return;
  const qm::Vec2 origin(fx->transform->position());
  for (const auto* shows : {&fx->fireworks, &fx->fireworks2})
    for (const auto& ps : *shows)
      if (ps && ps->isActiveAndEnabled() && ps->particleCount() > 0) DrawShow(list, node, multiply, *ps, origin);
}

// The same sparks as the particle system draws, in the same sizes and colours.
void FireworkLayer::DrawShow(qm::UIDrawList& list, const qm::UINode& node, qm::Color multiply,
                             const qm::ParticleSystem& ps, qm::Vec2 origin) {
  std::shared_ptr<qm::Texture> tex = ps.texture.get();
  if (!tex) {
    if (!dot) dot = qm::Texture::SoftDot(32);
    tex = dot;
  }
  const bool isLocal = ps.simulationSpace == qm::SimulationSpace::Local;
  // Local particles follow their system's transform, so size and position both need it applied;
  // world-space ones are used as they are.
  const float scale = isLocal ? std::fabs(ps.transform->lossyScale().x) : 1.0f;
  static const qm::Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (const auto& p : ps.Particles()) {
    const float t = p.age / p.lifetime;
    // A spark of size 0.2 with curve and scale at 1 gives 0.5 * 0.2 * 192 = 19.2, the half side of
    // its quad.
    const float half = 0.5f * p.size * ps.sizeOverLifetime.Evaluate(t) * scale * unitsPerWorld;
    if (half <= 0) continue;
    const qm::Color c = multiply * color * p.color * ps.colorOverLifetime.Evaluate(t);
    if (c.a <= 0) continue;
    const qm::Vec2 world = isLocal ? qm::Vec2(ps.transform->TransformPoint(qm::Vec3(p.position))) : p.position;
    // A spark one world unit right of the manager lands 192 local units right of the pivot at the
    // default scale.
    const qm::Vec2 at = node.ToCanvas((world - origin) * unitsPerWorld);
    const qm::Vec2 corners[4] = {at + qm::Vec2(-half, -half), at + qm::Vec2(half, -half), at + qm::Vec2(half, half),
                                 at + qm::Vec2(-half, half)};
    list.Quad(tex.get(), corners, uv, c);
  }
}

}  // namespace quill
