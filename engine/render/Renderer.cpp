/*
 * Keeps the enabled renderers in one unordered array, where each remembers its own index so that
 * joining and leaving take constant time, and folds sorting layer and order into one number for
 * picking.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/SortingLayers.h"

namespace qm {

QM_FIELDS(Renderer, sortingLayerName, sortingOrder)

namespace {
std::vector<Renderer*>& List() {
  static std::vector<Renderer*> list;
  return list;
}
uint64_t counter = 0;
}  // namespace

const std::vector<Renderer*>& Renderer::AllEnabled() { return List(); }

int Renderer::sortingLayerIndex() const { return SortingLayers::IndexOf(sortingLayerName); }

Renderer::~Renderer() { Renderer::OnDisable(); }

int Renderer::PickingOrderOf(GameObject* go) {
  const Renderer* r = go ? go->GetComponentInParent<Renderer>() : nullptr;
  int layer = r ? r->sortingLayerIndex() : SortingLayers::IndexOf("Default");
  int order = r ? std::clamp(r->sortingOrder, -32768, 32767) : 0;
  // The clamped order spans 65536 values, so it cannot cross into another layer: layer 1 with
  // order -5 gives 65531.
  return layer * 65536 + order;
}

void Renderer::OnEnable() {
  if (slot >= 0) return;
  sequence = ++counter;
  slot = static_cast<int>(List().size());
  List().push_back(this);
}

void Renderer::OnDisable() {
  if (slot < 0) return;
  auto& l = List();
  Renderer* last = l.back();
  // The last entry fills the gap; if that is this renderer, it overwrites itself, so slot is reset
  // afterwards.
  l[static_cast<size_t>(slot)] = last;
  last->slot = slot;
  l.pop_back();
  slot = -1;
}

}  // namespace qm
