#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace qm {

class RenderContext;

// Base of everything the cameras draw. Renderers are drawn by sorting layer, then
// `sortingOrder`, then depth (larger world z further back), then the order they were enabled.
class Renderer : public Component {
 public:
  ~Renderer() override;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  // The world box of what it would draw; false when there is nothing to draw.
  virtual bool GetBounds(WorldBounds& out) const = 0;
  virtual void Draw(RenderContext& ctx) = 0;

  int sortingLayerIndex() const;
  uint64_t enableSequence() const { return sequence; }
  // The drawing order of an object's renderer (its own, else the nearest parent's) as one
  // number, for picking the topmost collider: sorting layer first, then sorting order.
  // Objects without a renderer count as layer Default, order 0.
  static int PickingOrderOf(GameObject* go);
  // Enabled renderers on active objects, in no particular order.
  static const std::vector<Renderer*>& AllEnabled();

  // Derived renderers that override these call them first.
  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t sequence = 0;
  int slot = -1;
};

}  // namespace qm
