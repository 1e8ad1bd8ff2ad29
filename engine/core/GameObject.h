#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"

namespace qm {

class Component;
class Transform;
class Scene;

// A node of the scene: name, tag, layer, activation, ordered children, a Transform and an
// ordered list of components. Created with Create(); owned by its parent or its scene.
class GameObject final : public Object {
 public:
  // A new active object under `parent`, or at the root of the active scene.
  static GameObject* Create(const std::string& name = "GameObject", GameObject* parent = nullptr);
  // With no parent, a root of `rootScene`.
  static GameObject* Create(const std::string& name, GameObject* parent, Scene* rootScene);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  Transform* transform = nullptr;

  bool activeSelf() const { return isActiveSelf; }
  bool activeInHierarchy() const { return isActiveInHierarchy; }
  void SetActive(bool value);
  bool CompareTag(const std::string& t) const { return tag == t; }

  Scene* scene() const { return owningScene; }
  GameObject* parent() const { return parentObject; }
  int childCount() const { return static_cast<int>(children.size()); }
  GameObject* GetChild(int index) const;
  // A descendant by a "Child/Grandchild" path of names (inactive ones included), or null.
  GameObject* FindChild(const std::string& path) const;
  void SetParent(GameObject* newParent, bool keepWorld = true);
  // Like SetParent, but a null parent makes it a root of `rootScene` (for moves between scenes).
  void MoveTo(GameObject* newParent, Scene* rootScene, bool keepWorld);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  // "Root/Child/Grandchild" from the scene root.
  std::string Path() const;

  template <class T, class... Args> T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  Component* AttachComponent(std::unique_ptr<Component> c);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

  template <class T> T* GetComponent() const {
    for (auto& c : components)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroyPending()) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
    return out;
  }
  // Depth first, parent before children, children in order; inactive ones only on request.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !isActiveInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : children)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T> T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parentObject)
      if (g->isActiveInHierarchy)
        if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }

  // Scene-wide lookups over the loaded scenes, in hierarchy order.
  static GameObject* Find(const std::string& nameOrPath);  // active objects only
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
  template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
  template <class T> static T* FindObjectOfType(bool includeInactive = false) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  static std::vector<GameObject*> AllRootObjects();

 private:
  friend class Engine;
  friend class Scene;
  explicit GameObject(std::string n);
  template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !isActiveInHierarchy) return;
    for (auto& c : components)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
    for (auto& ch : children) ch->CollectInChildren<T>(out, includeInactive);
  }
  void PropagateActive(bool nowActive);
  std::unique_ptr<GameObject> Detach();
  std::vector<std::unique_ptr<GameObject>>& SiblingList() const;

  bool isActiveSelf = true;
  bool isActiveInHierarchy = false;
  Scene* owningScene = nullptr;
  GameObject* parentObject = nullptr;
  std::vector<std::unique_ptr<GameObject>> children;
  std::vector<std::unique_ptr<Component>> components;
};

template <class T> std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (GameObject* r : AllRootObjects()) r->CollectInChildren<T>(out, includeInactive);
  return out;
}

template <class T> T* Component::GetComponent() const { return gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject->GetComponentInParent<T>(); }

}  // namespace qm
