/*
 * Copies object trees in two passes. The first creates every object and component and records
 * which copy stands for which original; the second copies the registered fields, and needs that
 * map complete to redirect references. Both passes run below the inactive staging root, and only
 * the finished tree is moved into the active scene, where it can wake.
 */
#include "engine/reflect/Instantiate.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Contexts.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/TypeRegistry.h"

namespace qm {

namespace {
struct Pair {
  const Component* src;
  Component* dst;
  const TypeInfo* info;
};

GameObject* CloneTree(const GameObject* src, GameObject* parent, CloneContext& ctx, std::vector<Pair>& pairs) {
  GameObject* dst = GameObject::Create(src->name, parent);
  dst->tag = src->tag;
  dst->layer = src->layer;
  dst->SetActive(src->activeSelf());
  dst->transform->localPosition = src->transform->localPosition;
  dst->transform->localRotation = src->transform->localRotation;
  dst->transform->localScale = src->transform->localScale;
  ctx.map[src] = dst;
  ctx.map[src->transform] = dst->transform;
  auto& reg = TypeRegistry::Get();
  for (auto& c : src->Components()) {
    // Create has already given the copy its transform, which is filled in by hand above. A
    // component about to be destroyed is left out, so it gets no entry in the map either.
    if (c.get() == src->transform || c->IsDestroyPending()) continue;
    const TypeInfo* info = reg.FindFor(*c);
    if (!info || !info->create) {
      Log::Error("Instantiate: '" + src->name + "' holds a component of an unregistered type; the copy goes without it");
      continue;
    }
    Component* nc = dst->AttachComponent(info->create());
    nc->SetEnabled(c->enabled());
    ctx.map[c.get()] = nc;
    pairs.push_back({c.get(), nc, info});
  }
  for (int i = 0; i < src->childCount(); ++i) {
    const GameObject* ch = src->GetChild(i);
    if (!ch->IsDestroyPending()) CloneTree(ch, dst, ctx, pairs);
  }
  return dst;
}

// The copy, built inactive under the staging root with every field copied and remapped.
GameObject* CloneStaged(const GameObject* original) {
  CloneContext ctx;
  std::vector<Pair> pairs;
  GameObject* copy = CloneTree(original, Prefab::StagingRoot(), ctx, pairs);
  auto& reg = TypeRegistry::Get();
  // Every pair exists before the first field is copied, so a reference to an object later in the
  // tree is found too. The inner loop climbs from the component's own type through its bases, so
  // inherited fields are copied as well.
  for (const Pair& p : pairs)
    for (const TypeInfo* t = p.info; t; t = reg.Base(*t))
      for (auto& f : t->fields) f->Copy(t->cast(const_cast<Component*>(p.src)), t->cast(p.dst), ctx);
  return copy;
}
}  // namespace

GameObject* Instantiate(const GameObject* original, GameObject* parent) {
  if (!original) return nullptr;
  GameObject* copy = CloneStaged(original);
  copy->MoveTo(parent, &Engine::Current()->activeScene(), false);
  return copy;
}

GameObject* Instantiate(const GameObject* original, Vec3 position, float rotation, GameObject* parent) {
  if (!original) return nullptr;
  // Posed before it wakes, so Awake and OnEnable already see the final pose.
  GameObject* copy = CloneStaged(original);
  Transform* pt = parent ? parent->transform : nullptr;
  // The pose is given in world terms but stored relative to the parent: a rotation of 90 under a
  // parent turned by 30 is stored as 60.
  copy->transform->localPosition = pt ? pt->InverseTransformPoint(position) : position;
  copy->transform->localRotation = pt ? rotation - pt->rotation() : rotation;
  copy->MoveTo(parent, &Engine::Current()->activeScene(), false);
  return copy;
}

}  // namespace qm
