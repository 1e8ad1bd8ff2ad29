/*
 * Turns JSON files into object trees and back. A load takes the parsed file from a cache, then
 * Builder walks its nodes recursively, starting a nested build with its own LoadContext for each
 * node that names a prefab, and resolves references once each file's tree is complete. Everything
 * is built below an inactive object in the hidden scene and moves to the active scene only if no
 * error was added, so a failed load puts no objects there. Errors are appended to the caller's
 * list, so one load can report several.
 */
#include "engine/reflect/Prefab.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Assets.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/JsonText.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/TypeRegistry.h"

namespace qm {

namespace {

// The outcome of one read, good or bad: json may be used only when error is empty.
struct CachedFile {
  Json json;
  std::string error;
};

// Keyed by the relative path exactly as given, so two spellings of one path are read and kept
// separately.
std::map<std::string, CachedFile>& FileCache() {
  static std::map<std::string, CachedFile> cache;
  return cache;
}

// Other keys are reported as errors, so a misspelt one does not pass unnoticed. A key newly
// handled in ApplyNode must be added here, and to the message in BuildNodeWithin.
const std::set<std::string> kNodeKeys = {"name", "tag", "layer", "active", "transform", "components", "children",
                                         "prefab", "overrides"};

// One Builder serves one BuildInto call. The depth and the stack of open files run through all
// nested prefabs, while each file has its own root and error paths.
class Builder {
 public:
  // Levels are BuildNode calls: a node naming a prefab takes one, and the root node of that
  // prefab's file takes another. Level 100 is still built and level 101 is refused. A scene's
  // container takes one too, which leaves 99 for its roots.
  static constexpr int MaxObjectDepth = 100;


  explicit Builder(std::vector<std::string>& errs) : errors(errs) {}

  GameObject* BuildFile(const Json& node, const std::string& file, GameObject* parent) {
    // Only files still being built are on the stack. A naming B naming A is refused, while A may
    // name B twice side by side.
    if (std::find(fileStack.begin(), fileStack.end(), file) != fileStack.end()) {
      errors.push_back(file + ": /: prefab includes itself");
      return nullptr;
    }
    fileStack.push_back(file);
    LoadContext ctx(file);
    GameObject* go = BuildNode(node, parent, ctx, "");
    // A reference may point at an object further down the file, so none is resolved before the
    // whole tree stands. Nested prefabs have already resolved theirs against their own roots.
    ctx.RunFixups();
    fileStack.pop_back();
    // Appended as each file finishes, so a nested prefab's errors come before those of the file
    // naming it.
    errors.insert(errors.end(), ctx.Errors().begin(), ctx.Errors().end());
    return go;
  }

 private:
  GameObject* BuildNode(const Json& node, GameObject* parent, LoadContext& ctx, const std::string& path) {
    // Each level of objects is a level of recursion here and in every walk of the hierarchy later;
    // a chain of prefabs can go deeper than one file's text shows.
    if (depth >= MaxObjectDepth) {
      ctx.Error(path, "objects nested deeper than " + std::to_string(MaxObjectDepth) + " levels");
      return nullptr;
    }
    ++depth;
    GameObject* go = BuildNodeWithin(node, parent, ctx, path);
    --depth;
    return go;
  }

  GameObject* BuildNodeWithin(const Json& node, GameObject* parent, LoadContext& ctx, const std::string& path) {
    if (!node.is_object()) {
      ctx.Error(path, "expected an object node, got " + LoadContext::Describe(node));
      return nullptr;
    }
    // An unknown key does not stop the build, so further mistakes surface in the same load;
    // BuildInto discards the tree afterwards.
    for (auto it = node.begin(); it != node.end(); ++it)
      if (!kNodeKeys.count(it.key()))
        ctx.Error(path + "/" + it.key(), "unknown key of an object (name, tag, layer, active, transform, components, children, prefab, overrides)");

    GameObject* go = nullptr;
    if (node.contains("prefab")) {
      const Json& ref = node["prefab"];
      if (!ref.is_string()) {
        ctx.Error(path + "/prefab", "expected a prefab file path, got " + LoadContext::Describe(ref));
        return nullptr;
      }
      std::string file = ref.get<std::string>();
      std::string readError;
      // The pointer leads into the cache and survives further reads during the nested build,
      // because inserting into a std::map moves no existing entry.
      const Json* inner = Prefab::ReadFile(file, readError);
      if (!inner) {
        ctx.Error(path + "/prefab", readError);
        return nullptr;
      }
      go = BuildFile(*inner, file, parent);
      if (!go) {
        ctx.Error(path + "/prefab", "the prefab '" + file + "' could not be built");
        return nullptr;
      }
      // Set before ApplyNode builds any children, so the file's top node is the root and no child
      // can take its place. If that node names a prefab, the prefab's root object is also the root
      // for this file's references.
      if (!ctx.root) ctx.root = go;
    } else {
      go = GameObject::Create("GameObject", parent);
      if (!ctx.root) ctx.root = go;
    }
    ApplyNode(go, node, ctx, path, node.contains("prefab"));
    return go;
  }

  // Everything but "prefab": on a plain node it builds, on a prefab instance it overrides.
  void ApplyNode(GameObject* go, const Json& node, LoadContext& ctx, const std::string& path, bool isInstance) {
    // Every key is optional and an absent one changes nothing, so an instance keeps the prefab's
    // value unless the node names it.
    if (node.contains("name")) {
      if (node["name"].is_string()) go->name = node["name"].get<std::string>();
      else ctx.Error(path + "/name", "expected a string, got " + LoadContext::Describe(node["name"]));
    }
    if (node.contains("tag")) {
      if (node["tag"].is_string()) go->tag = node["tag"].get<std::string>();
      else ctx.Error(path + "/tag", "expected a string, got " + LoadContext::Describe(node["tag"]));
    }
    if (node.contains("layer")) {
      const Json& l = node["layer"];
      if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() <= 31) go->layer = l.get<int>();
      else ctx.Error(path + "/layer", "expected a layer number 0 to 31, got " + LoadContext::Describe(l));
    }
    if (node.contains("active")) {
      if (node["active"].is_boolean()) go->SetActive(node["active"].get<bool>());
      else ctx.Error(path + "/active", "expected true or false, got " + LoadContext::Describe(node["active"]));
    }
    if (node.contains("transform")) ReadTransform(go, node["transform"], ctx, path + "/transform");
    if (node.contains("components")) {
      const Json& comps = node["components"];
      if (!comps.is_array()) {
        ctx.Error(path + "/components", "expected a list of components");
      } else {
        for (size_t i = 0; i < comps.size(); ++i)
          ReadComponent(go, comps[i], ctx, path + "/components/" + std::to_string(i), isInstance);
      }
    }
    if (node.contains("children")) {
      const Json& ch = node["children"];
      if (!ch.is_array()) {
        ctx.Error(path + "/children", "expected a list of objects");
      } else {
        // On an instance these join the children the prefab already has; changing those is the job
        // of overrides.
        for (size_t i = 0; i < ch.size(); ++i) BuildNode(ch[i], go, ctx, path + "/children/" + std::to_string(i));
      }
    }
    if (node.contains("overrides")) {
      const Json& ov = node["overrides"];
      if (!isInstance) {
        ctx.Error(path + "/overrides", "overrides belong on a node that names a prefab");
      } else if (!ov.is_object()) {
        ctx.Error(path + "/overrides", "expected an object of child paths");
      } else {
        // Runs last, when both the prefab's children and those added above exist.
        for (auto it = ov.begin(); it != ov.end(); ++it) {
          std::string p = path + "/overrides/" + it.key();
          GameObject* target = go->FindChild(it.key());
          if (!target) {
            ctx.Error(p, "the prefab has no child '" + it.key() + "'");
            continue;
          }
          if (!it.value().is_object()) {
            ctx.Error(p, "expected an object node");
            continue;
          }
          // An override edits an object that already exists, so it can neither bring in a prefab
          // nor hold overrides of its own.
          for (auto k = it.value().begin(); k != it.value().end(); ++k)
            if (!kNodeKeys.count(k.key()) || k.key() == "prefab" || k.key() == "overrides")
              ctx.Error(p + "/" + k.key(), "not allowed in an override");
          // Passing true makes component entries edit the target's existing components, as on the
          // instance itself.
          ApplyNode(target, it.value(), ctx, p, true);
        }
      }
    }
  }

  void ReadTransform(GameObject* go, const Json& t, LoadContext& ctx, const std::string& path) {
    if (!t.is_object()) return ctx.Error(path, "expected {position, rotation, scale}");
    for (auto it = t.begin(); it != t.end(); ++it) {
      const std::string p = path + "/" + it.key();
      if (it.key() == "position") {
        FieldCodec<Vec3>::Read(go->transform->localPosition, it.value(), ctx, p);
      } else if (it.key() == "rotation") {
        FieldCodec<float>::Read(go->transform->localRotation, it.value(), ctx, p);
      } else if (it.key() == "scale") {
        // A scale of two numbers keeps z at 1, whatever the codec leaves there: [2, 3] gives (2,
        // 3, 1).
        Vec3 s{1, 1, 1};
        FieldCodec<Vec3>::Read(s, it.value(), ctx, p);
        if (it.value().is_array() && it.value().size() == 2) s.z = 1;
        go->transform->localScale = s;
      } else {
        ctx.Error(p, "unknown key of a transform (position, rotation, scale)");
      }
    }
  }

  void ReadComponent(GameObject* go, const Json& j, LoadContext& ctx, const std::string& path, bool mayOverride) {
    if (!j.is_object()) return ctx.Error(path, "expected a component object, got " + LoadContext::Describe(j));
    if (!j.contains("type") || !j["type"].is_string()) return ctx.Error(path + "/type", "expected a component type name");
    std::string type = j["type"].get<std::string>();
    auto& reg = TypeRegistry::Get();
    const TypeInfo* info = reg.Find(type);
    if (!info) return ctx.Error(path + "/type", "unknown component type '" + type + "'");
    if (!info->create) return ctx.Error(path + "/type", "'" + type + "' is abstract and cannot be placed");

    Component* c = nullptr;
    // On an instance the entry edits the first component of this registered type, so two entries
    // of one type both reach the same component. Without a match, or on a plain node, a new
    // component is attached.
    if (mayOverride)
      for (auto& existing : go->Components())
        if (reg.FindFor(*existing) == info) {
          c = existing.get();
          break;
        }
    if (!c) c = go->AttachComponent(info->create());

    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      const std::string p = path + "/" + key;
      if (key == "type") continue;
      if (key == "enabled") {
        if (it.value().is_boolean()) c->SetEnabled(it.value().get<bool>());
        else ctx.Error(p, "expected true or false, got " + LoadContext::Describe(it.value()));
        continue;
      }
      // The type that declares the field may be a base of the component's type, and Read needs a
      // pointer to that part, so the declaring type does the cast.
      const TypeInfo* declaring = nullptr;
      const FieldInfo* field = reg.FindField(*info, key, &declaring);
      if (!field) {
        ctx.Error(p, "unknown field '" + key + "' of " + type);
        continue;
      }
      field->Read(declaring->cast(c), it.value(), ctx, p);
    }
  }

  // Held by reference, so the caller's list must outlive the Builder.
  std::vector<std::string>& errors;
  std::vector<std::string> fileStack;
  // Kept across files, so a chain of prefabs counts as one depth.
  int depth = 0;
};

// Writes keys that BuildNode reads back, leaving out the tag "Untagged", layer 0 and a true active
// or enabled. No "prefab" key is written: an instance is saved in full as plain nodes and no
// longer follows its prefab file when loaded again.
Json SaveNode(const GameObject* go, SaveContext& ctx) {
  Json node = Json::object();
  node["name"] = go->name;
  if (go->tag != "Untagged") node["tag"] = go->tag;
  if (go->layer != 0) node["layer"] = go->layer;
  if (!go->activeSelf()) node["active"] = false;
  const Transform* t = go->transform;
  node["transform"] = {{"position", {t->localPosition.x, t->localPosition.y, t->localPosition.z}},
                       {"rotation", t->localRotation},
                       {"scale", {t->localScale.x, t->localScale.y, t->localScale.z}}};
  Json comps = Json::array();
  auto& reg = TypeRegistry::Get();
  for (auto& c : go->Components()) {
    // The transform has its own key above and would otherwise appear twice.
    if (c.get() == go->transform) continue;
    const TypeInfo* info = reg.FindFor(*c);
    if (!info) {
      ctx.warnings.push_back("'" + go->name + "': a component of an unregistered type was not saved");
      continue;
    }
    Json cj = {{"type", info->name}};
    if (!c->enabled()) cj["enabled"] = false;
    // Fields sit next to "type" and "enabled" in one flat object, the layout ReadComponent
    // expects.
    reg.ForEachField(*info, static_cast<const Component&>(*c),
                     [&](const FieldInfo& f, const void* owner) { cj[f.name] = f.Write(owner, ctx); });
    comps.push_back(std::move(cj));
  }
  if (!comps.empty()) node["components"] = std::move(comps);
  if (go->childCount() > 0) {
    Json ch = Json::array();
    for (int i = 0; i < go->childCount(); ++i) ch.push_back(SaveNode(go->GetChild(i), ctx));
    node["children"] = std::move(ch);
  }
  return node;
}

}  // namespace

// Looked up by name on each call and created when absent, so no pointer is kept that could outlive
// the hidden scene.
GameObject* Prefab::StagingRoot() {
  Scene& hidden = Engine::Current()->hiddenScene();
  for (GameObject* r : hidden.GetRootGameObjects())
    if (r->name == "Staging") return r;
  GameObject* s = GameObject::Create("Staging", nullptr, &hidden);
  // Objects placed under an inactive parent do not wake, which is what lets a tree be built and
  // filled in before its components run.
  s->SetActive(false);
  return s;
}

// Failures are cached like successes: a missing file stays missing, and an edited one keeps its
// old content, until ClearFileCache. The returned pointer belongs to the cache.
const Json* Prefab::ReadFile(const std::string& relativePath, std::string& error) {
  auto& cache = FileCache();
  auto it = cache.find(relativePath);
  if (it == cache.end()) {
    CachedFile f;
    const std::string full = Assets::FullPath(relativePath);
    std::string text;
    std::error_code ec;
    if (!std::filesystem::exists(full, ec))
      f.error = relativePath + ": cannot be read (no such file under assets/)";
    else if (JsonText::ReadFile(full, relativePath, text, f.error))
      JsonText::Parse(text, relativePath, f.json, f.error);
    it = cache.emplace(relativePath, std::move(f)).first;
  }
  if (!it->second.error.empty()) {
    error = it->second.error;
    return nullptr;
  }
  return &it->second.json;
}

// Ends every pointer ReadFile has handed out, so it must not run while a build is using one.
void Prefab::ClearFileCache() { FileCache().clear(); }

GameObject* Prefab::BuildInto(const Json& node, const std::string& fileLabel, GameObject* holder,
                              std::vector<std::string>& errors) {
  // Success means that no error was added. The caller's list may already hold some from earlier
  // loads, so its being empty is not the test.
  size_t before = errors.size();
  Builder b(errors);
  GameObject* go = b.BuildFile(node, fileLabel, holder);
  if (errors.size() != before) {
    if (go) Object::DestroyImmediate(go);
    return nullptr;
  }
  return go;
}

GameObject* Prefab::LoadJson(const Json& node, const std::string& fileLabel, GameObject* parent,
                             std::vector<std::string>& errors) {
  GameObject* go = BuildInto(node, fileLabel, StagingRoot(), errors);
  // A null parent puts the object at the root of the active scene.
  if (go) go->MoveTo(parent, &Engine::Current()->activeScene(), false);
  return go;
}

GameObject* Prefab::LoadFile(const std::string& relativePath, GameObject* parent, std::vector<std::string>& errors) {
  std::string error;
  const Json* j = ReadFile(relativePath, error);
  if (!j) {
    errors.push_back(error);
    return nullptr;
  }
  return LoadJson(*j, relativePath, parent, errors);
}

bool Prefab::LoadSceneFile(const std::string& relativePath, std::vector<std::string>& errors) {
  std::string error;
  const Json* j = ReadFile(relativePath, error);
  if (!j) {
    errors.push_back(error);
    return false;
  }
  if (!j->is_object() || !j->contains("roots") || !(*j)["roots"].is_array()) {
    errors.push_back(relativePath + ": /: expected {\"scene\": name, \"roots\": [objects]}");
    return false;
  }
  // All roots are built under one container so that references may cross between them
  // ("Canvas/Button" from anywhere in the scene).
  Json container = {{"name", "Scene"}, {"children", (*j)["roots"]}};
  GameObject* holder = BuildInto(container, relativePath, StagingRoot(), errors);
  if (!holder) return false;
  // Reached only when every root was built, so a failed load keeps the scene's old name. The loop
  // below takes child 0 each time because every move shortens the list, which also moves the roots
  // in file order.
  if (j->contains("scene") && (*j)["scene"].is_string()) Engine::Current()->activeScene().name = (*j)["scene"].get<std::string>();
  while (holder->childCount() > 0) holder->GetChild(0)->MoveTo(nullptr, &Engine::Current()->activeScene(), false);
  Object::DestroyImmediate(holder);
  return true;
}

// The warnings pointer may be null. Unlike the error lists of the loaders, its list is replaced,
// not appended to.
Json Prefab::Save(const GameObject* root, std::vector<std::string>* warnings) {
  SaveContext ctx;
  ctx.root = root;
  Json out = SaveNode(root, ctx);
  if (warnings) *warnings = ctx.warnings;
  return out;
}

}  // namespace qm
