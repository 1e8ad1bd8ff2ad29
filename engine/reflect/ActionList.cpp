/*
 * Turns an authored action into a call on a component's method, found by name through the type
 * registry. Reading stores the target, method and argument, then queues a fixup that checks the
 * method once the target reference has been resolved, so mistakes are reported at load with their
 * path. Invoke repeats the lookup on each call and keeps no result. Copying remaps the target, so
 * a cloned button acts on its own copy of the tree.
 */
#include "engine/reflect/ActionList.h"

#include "engine/core/Log.h"

namespace qm {

namespace {
// A null method means nothing was found. The declaring type may be a base of the component's own
// type.
struct Target {
  Component* component = nullptr;
  const MethodInfo* method = nullptr;
  const TypeInfo* declaring = nullptr;
};

// "Type.Method" picks a component type; a plain name takes the first component that has it.
Target FindTarget(const GameObject* go, const std::string& method) {
  std::string type, name = method;
  // Splits at the last dot: "Door.Open" gives type "Door" and name "Open".
  if (size_t dot = method.rfind('.'); dot != std::string::npos) {
    type = method.substr(0, dot);
    name = method.substr(dot + 1);
  }
  auto& reg = TypeRegistry::Get();
  for (auto& c : go->Components()) {
    const TypeInfo* info = reg.FindFor(*c);
    if (!info) continue;
    if (!type.empty()) {
      bool matches = false;
      // Base types count as well, so naming a base class finds a derived component.
      for (const TypeInfo* t = info; t; t = reg.Base(*t)) matches = matches || t->name == type;
      if (!matches) continue;
    }
    const TypeInfo* declaring = nullptr;
    if (const MethodInfo* m = reg.FindMethod(*info, name, &declaring)) return {c.get(), m, declaring};
  }
  return {};
}
}  // namespace

bool Action::Invoke() const {
  GameObject* go = target.get();
  if (!go) return false;
  if (method == "SetActive" || method == "GameObject.SetActive") {
    // An argument that is missing or not a boolean switches the object on.
    go->SetActive(arg.is_boolean() ? arg.get<bool>() : true);
    return true;
  }
  Target t = FindTarget(go, method);
  if (!t.method) {
    Log::Warn("action: '" + go->name + "' has no method " + method);
    return false;
  }
  // The method is registered on the declaring type, so the component is cast to that type before
  // the call.
  t.method->call(t.declaring->cast(t.component), arg);
  return true;
}

namespace detail {
bool HasMethod(const GameObject* target, const std::string& method, const Json& arg, std::string& why) {
  if (method == "SetActive" || method == "GameObject.SetActive") {
    if (arg.is_boolean()) return true;
    why = "SetActive takes true or false";
    return false;
  }
  Target t = FindTarget(target, method);
  if (!t.method) {
    why = "'" + target->name + "' has no component with a method " + method;
    return false;
  }
  auto kindOk = [&](const Json& a) {
    // Float takes any number, so 3 is fine there, while Int refuses 2.5.
    switch (t.method->arg) {
      case MethodInfo::Arg::None: return a.is_null();
      case MethodInfo::Arg::Int: return a.is_number_integer();
      case MethodInfo::Arg::Float: return a.is_number();
      case MethodInfo::Arg::Bool: return a.is_boolean();
      case MethodInfo::Arg::String: return a.is_string();
    }
    return false;
  };
  if (kindOk(arg)) return true;
  // Indexed by the enum's value, so the order here must follow MethodInfo::Arg.
  static const char* names[] = {"no argument", "a whole number", "a number", "true or false", "a string"};
  why = method + " takes " + names[static_cast<int>(t.method->arg)] + ", got " + LoadContext::Describe(arg);
  return false;
}
}  // namespace detail

void FieldCodec<Action>::Read(Action& v, const Json& j, LoadContext& ctx, const std::string& path) {
  if (!j.is_object()) return ctx.Error(path, "expected {\"target\", \"method\", \"arg\"}, got " + LoadContext::Describe(j));
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "target" && it.key() != "method" && it.key() != "arg")
      ctx.Error(path + "/" + it.key(), "unknown key of an action (target, method, arg)");
  if (!j.contains("method") || !j["method"].is_string()) return ctx.Error(path + "/method", "expected a method name");
  v.method = j["method"].get<std::string>();
  // A missing argument stays null, which is what a method without parameters expects.
  v.arg = j.value("arg", Json());
  FieldCodec<ObjectRef<GameObject>>::Read(v.target, j.value("target", Json(".")), ctx, path + "/target");
  // The fixup keeps this address, so the Action must not move before fixups run. It is queued
  // after the target's own fixup and relies on that one having filled in the reference.
  Action* slot = &v;
  ctx.AddFixup([slot, path](LoadContext& c) {
    GameObject* go = slot->target.get();
    if (!go) return;  // the reference itself was reported
    std::string why;
    if (!detail::HasMethod(go, slot->method, slot->arg, why)) c.Error(path + "/method", why);
  });
}

Json FieldCodec<Action>::Write(const Action& v, SaveContext& ctx) {
  Json out = {{"target", FieldCodec<ObjectRef<GameObject>>::Write(v.target, ctx)}, {"method", v.method}};
  if (!v.arg.is_null()) out["arg"] = v.arg;
  return out;
}

void FieldCodec<Action>::Copy(const Action& s, Action& d, const CloneContext& ctx) {
  FieldCodec<ObjectRef<GameObject>>::Copy(s.target, d.target, ctx);
  d.method = s.method;
  d.arg = s.arg;
}

}  // namespace qm
