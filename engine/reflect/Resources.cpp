/*
 * Keeps one inactive template per requested path and returns that same object on later loads. Load
 * tries the cache, then resolves the path, parses the file and builds it under a shared holder in
 * the hidden scene. The error list is static and cleared on entry to Load, so it describes the
 * latest call alone.
 */
#include "engine/reflect/Resources.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/reflect/Assets.h"
#include "engine/reflect/Prefab.h"

namespace qm {

namespace {
std::map<std::string, ObjectRef<GameObject>>& Templates() {
  static std::map<std::string, ObjectRef<GameObject>> t;
  return t;
}
std::vector<std::string>& Errors() {
  static std::vector<std::string> e;
  return e;
}
// The holder is found again by name, so another root called "Templates" in the hidden scene would
// be taken for it.
GameObject* TemplateHolder() {
  Scene& hidden = Engine::Current()->hiddenScene();
  for (GameObject* r : hidden.GetRootGameObjects())
    if (r->name == "Templates") return r;
  GameObject* h = GameObject::Create("Templates", nullptr, &hidden);
  h->SetActive(false);
  return h;
}
}  // namespace

// The first match wins, so a file under levels/ hides one of the same name outside it. A path with
// its extension, such as "prefabs/pin.json", normally matches at the third try.
std::string Resources::ResolveFile(const std::string& path) {
  for (const std::string& candidate : {"levels/" + path + ".json", path + ".json", path})
    if (Assets::Exists(candidate)) return candidate;
  return "";
}

GameObject* Resources::Load(const std::string& path) {
  Errors().clear();
  auto& templates = Templates();
  if (auto it = templates.find(path); it != templates.end() && it->second) return it->second.get();
  std::string file = ResolveFile(path);
  if (file.empty()) {
    Errors().push_back(path + ": no such resource under assets/ (looked for levels/" + path + ".json, " + path + ".json)");
    Log::Error(Errors().back());
    return nullptr;
  }
  std::string error;
  const Json* j = Prefab::ReadFile(file, error);
  if (!j) {
    Errors().push_back(error);
    Log::Error(error);
    return nullptr;
  }
  GameObject* t = Prefab::BuildInto(*j, file, TemplateHolder(), Errors());
  if (!t) {
    for (auto& e : Errors()) Log::Error(e);
    return nullptr;
  }
  // Stored under the path as given: "prefabs/pin" and "prefabs/pin.json" get separate templates.
  templates[path] = t;
  return t;
}

const std::vector<std::string>& Resources::LastErrors() { return Errors(); }

void Resources::UnloadAll() {
  for (auto& [_, t] : Templates())
    if (t) Object::DestroyImmediate(t.get());
  Templates().clear();
  Prefab::ClearFileCache();
}

}  // namespace qm
