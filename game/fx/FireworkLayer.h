#pragma once
#include <memory>

#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace quill {

// The fireworks of the effect manager (both shows) drawn on a screen. A win's fireworks go off
// in the world just as the win screen covers it, and the canvas draws over every camera, so
// the screen shows them itself: each spark where it would be on a 9:16 phone looking at the
// manager, `unitsPerWorld` canvas units to one world unit, measured from the element's pivot.
class FireworkLayer : public qm::Graphic {
 public:
  float unitsPerWorld = 192;  // a 1920-unit canvas over the ten world units a level shows

  FireworkLayer() { raycastTarget = false; }
  void Populate(qm::UIDrawList& list, const qm::UINode& node, qm::Color multiply) override;
  // Sparks alive in both shows.
  static int LiveSparks();

 private:
  void DrawShow(qm::UIDrawList& list, const qm::UINode& node, qm::Color multiply, const qm::ParticleSystem& ps,
                qm::Vec2 origin);
  std::shared_ptr<qm::Texture> dot;
};

}  // namespace quill
