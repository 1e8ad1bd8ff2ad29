/*
 * Keeps the object tree and its active state. Each object is owned by exactly one list, its
 * parent's children or its scene's roots, while parentObject and owningScene point back without
 * owning. isActiveInHierarchy caches whether the object and its ancestors are on; SetActive and
 * MoveTo work out the new value and hand a change to PropagateActive, which has the Engine enable
 * or disable the components. The static searches walk the active scene and then the persistent
 * one.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace qm {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

// Calls no lifecycle callbacks; Engine::DestroyObjectTree has made them before it frees the
// object. The Transform was added first, so it is the last component to go.
GameObject::~GameObject() {
  // Children first, then components in reverse order of addition.
  children.clear();
  while (!components.empty()) components.pop_back();
}

// The active scene matters only without a parent; a child takes its parent's scene. An Engine must
// be alive.
GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
  return Create(name, parent, &Engine::Current()->activeScene());
}

GameObject* GameObject::Create(const std::string& name, GameObject* parent, Scene* rootScene) {
  Engine* engine = Engine::Current();
  std::unique_ptr<GameObject> go(new GameObject(name));
  GameObject* raw = go.get();
  auto t = std::make_unique<Transform>();
  t->gameObject = raw;
  t->transform = t.get();
  // Marked as awoken by hand, because the Transform is put in the list directly and does not pass
  // through ActivateComponent.
  t->awoken = true;
  raw->transform = t.get();
  raw->components.push_back(std::move(t));
  if (parent) {
    raw->parentObject = parent;
    raw->owningScene = parent->owningScene;
    raw->isActiveInHierarchy = parent->isActiveInHierarchy;
    parent->children.push_back(std::move(go));
  } else {
    raw->owningScene = rootScene;
    // Roots of the hidden scene start inactive, and children copy that state, so components
    // attached to a template get no Awake.
    raw->isActiveInHierarchy = engine->IsSceneLive(rootScene);
    rootScene->roots.push_back(std::move(go));
  }
  return raw;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject = this;
  raw->transform = transform;
  components.push_back(std::move(c));
  // The component is linked and listed before this, so its Awake can already use gameObject and
  // transform. On an inactive object, Awake waits until the object is activated.
  if (isActiveInHierarchy) Engine::Current()->ActivateComponent(raw);
  return raw;
}

void GameObject::SetActive(bool value) {
  if (isActiveSelf == value) return;
  // Stored even when an inactive parent keeps the object off. Nothing else changes then, and
  // PropagateActive reads the flag when the parent comes on.
  isActiveSelf = value;
  bool parentActive = parentObject ? parentObject->isActiveInHierarchy : true;
  bool now = value && parentActive;
  if (now != isActiveInHierarchy) PropagateActive(now);
}

void GameObject::PropagateActive(bool nowActive) {
  // Set before the callbacks so they see the new state, and so the checks below can tell when one
  // of them has reversed it.
  isActiveInHierarchy = nowActive;
  Engine* engine = Engine::Current();
  // Index loops: callbacks may add components or children while we walk.
  for (size_t i = 0; i < components.size(); ++i) {
    if (isActiveInHierarchy != nowActive) return;  // a callback flipped us back
    Component* c = components[i].get();
    if (c == transform || c->IsDestroyPending()) continue;
    if (nowActive) {
      engine->ActivateComponent(c);
    } else {
      // Turning an object off ends its routines, whereas DeactivateComponent alone leaves them
      // running.
      engine->StopRoutines(c);
      engine->DeactivateComponent(c);
    }
  }
  for (size_t i = 0; i < children.size(); ++i) {
    if (isActiveInHierarchy != nowActive) return;
    GameObject* ch = children[i].get();
    // Children switched off themselves stay off, and so does everything below them.
    if (ch->isActiveSelf && ch->isActiveInHierarchy != nowActive) ch->PropagateActive(nowActive);
  }
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children[static_cast<size_t>(index)].get();
}

// Walks one name per level, taking the first match without going back to try another. Inactive
// children count, those being destroyed do not. Empty parts are skipped, so "a//b" equals "a/b"
// and an empty path gives this object.
GameObject* GameObject::FindChild(const std::string& path) const {
  const GameObject* cur = this;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!part.empty()) {
      const GameObject* next = nullptr;
      for (auto& ch : cur->children)
        if (ch->name == part && !ch->destroyPending) { next = ch.get(); break; }
      if (!next) return nullptr;
      cur = next;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(cur);
}

std::vector<std::unique_ptr<GameObject>>& GameObject::SiblingList() const {
  return parentObject ? parentObject->children : owningScene->roots;
}

// Hands ownership to the caller and leaves parentObject as it was, so the caller must either free
// the object or put it in a new list and update the links. The object must be in its sibling list.
std::unique_ptr<GameObject> GameObject::Detach() {
  auto& list = SiblingList();
  auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
  std::unique_ptr<GameObject> self = std::move(*it);
  list.erase(it);
  return self;
}

namespace {
void SetSceneRecursive(GameObject* g, Scene* s, void (*setter)(GameObject*, Scene*)) {
  setter(g, s);
  for (int i = 0; i < g->childCount(); ++i) SetSceneRecursive(g->GetChild(i), s, setter);
}
}  // namespace

void GameObject::SetParent(GameObject* newParent, bool keepWorld) {
  if (newParent == parentObject) return;
  MoveTo(newParent, owningScene, keepWorld);
}

void GameObject::MoveTo(GameObject* newParent, Scene* rootScene, bool keepWorld) {
  // Starts at newParent itself, so moving an object under itself is refused too. Such a cycle
  // would cut the subtree off from its scene.
  for (GameObject* p = newParent; p; p = p->parentObject)
    if (p == this) {
      Log::Error("cannot move '" + name + "' under its own descendant '" + newParent->name + "'");
      return;
    }
  // Read before the links change, since world values depend on the current parents.
  Vec3 worldPos = transform->position();
  float worldRot = transform->rotation();
  Vec3 worldScale = transform->lossyScale();

  std::unique_ptr<GameObject> self = Detach();
  parentObject = newParent;
  // rootScene counts only when there is no new parent.
  Scene* target = newParent ? newParent->owningScene : rootScene;
  (newParent ? newParent->children : target->roots).push_back(std::move(self));
  if (target != owningScene)
    SetSceneRecursive(this, target, [](GameObject* g, Scene* s) { g->owningScene = s; });

  if (keepWorld) {
    transform->SetPosition(worldPos);
    transform->SetRotation(worldRot);
    Vec3 ps = newParent ? newParent->transform->lossyScale() : Vec3{1, 1, 1};
    // Local scale is the world scale divided by the parent's: 6 under a parent of 2 gives 3. A
    // parent scale near 0 cannot be divided by, so the world value is kept.
    auto div = [](float a, float b) { return std::fabs(b) > 1e-6f ? a / b : a; };
    transform->localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  // Done last, when position and scene are settled, because callbacks may run here. Moving a
  // template out of the hidden scene wakes it at this point.
  bool parentActive = newParent ? newParent->isActiveInHierarchy : Engine::Current()->IsSceneLive(target);
  bool now = isActiveSelf && parentActive;
  if (now != isActiveInHierarchy) PropagateActive(now);
}

int GameObject::GetSiblingIndex() const {
  auto& list = SiblingList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  auto& list = SiblingList();
  int cur = GetSiblingIndex();
  // The index is the final position, counted after removal: moving A to 2 in [A, B, C, D] gives
  // [B, C, A, D]. Values out of range go to the nearest end.
  int target = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (cur == target) return;
  auto self = std::move(list[static_cast<size_t>(cur)]);
  list.erase(list.begin() + cur);
  list.insert(list.begin() + target, std::move(self));
}

std::string GameObject::Path() const {
  return parentObject ? parentObject->Path() + "/" + name : name;
}

// Returns a copy, with the active scene's roots first, which makes them win in Find and
// FindWithTag. Hidden templates are left out.
std::vector<GameObject*> GameObject::AllRootObjects() {
  Engine* e = Engine::Current();
  std::vector<GameObject*> out = e->activeScene().GetRootGameObjects();
  for (GameObject* g : e->persistentScene().GetRootGameObjects()) out.push_back(g);
  return out;
}

namespace {
// Depth first, parent before children. An inactive or dying object hides its whole subtree from
// the search.
GameObject* FindActiveByName(GameObject* g, const std::string& name) {
  if (!g->activeInHierarchy() || g->IsDestroyPending()) return nullptr;
  if (g->name == name) return g;
  for (int i = 0; i < g->childCount(); ++i)
    if (GameObject* f = FindActiveByName(g->GetChild(i), name)) return f;
  return nullptr;
}
void CollectTag(GameObject* g, const std::string& tag, std::vector<GameObject*>& out, bool firstOnly) {
  if (!g->activeInHierarchy() || g->IsDestroyPending()) return;
  if (g->tag == tag) {
    out.push_back(g);
    if (firstOnly) return;
  }
  // With firstOnly, a filled `out` stops the remaining siblings at each level on the way back up.
  for (int i = 0; i < g->childCount() && !(firstOnly && !out.empty()); ++i) CollectTag(g->GetChild(i), tag, out, firstOnly);
}
}  // namespace

GameObject* GameObject::Find(const std::string& nameOrPath) {
  size_t slash = nameOrPath.find('/');
  for (GameObject* r : AllRootObjects()) {
    if (slash == std::string::npos) {
      // Without a slash, any depth matches. With one, as in "World/Enemy", the first part must be
      // the name of a root and FindChild follows the rest; if that fails, later roots of the same
      // name are tried.
      if (GameObject* f = FindActiveByName(r, nameOrPath)) return f;
    } else if (r->name == nameOrPath.substr(0, slash)) {
      GameObject* f = r->FindChild(nameOrPath.substr(slash + 1));
      // FindChild also returns inactive objects, so they are filtered out here.
      if (f && f->activeInHierarchy()) return f;
    }
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  for (GameObject* r : AllRootObjects()) {
    CollectTag(r, tag, out, true);
    if (!out.empty()) return out.front();
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  for (GameObject* r : AllRootObjects()) CollectTag(r, tag, out, false);
  return out;
}

}  // namespace qm
