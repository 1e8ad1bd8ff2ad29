#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/reflect/FieldCodec.h"

namespace qm {

// One authored call: a method registered with QM_METHODS on a component of `target`
// ("Method" or "Type.Method"), or "SetActive" on the object itself, with its argument.
struct Action {
  ObjectRef<GameObject> target;
  std::string method;
  Json arg;
  // Calls it; false when the target is gone or has no such method.
  bool Invoke() const;
};

// A button's on-click, an icon's tap action, an animation event's handlers.
struct ActionList {
  std::vector<Action> actions;
  void Invoke() const {
    for (const Action& a : actions) a.Invoke();
  }
  bool empty() const { return actions.empty(); }
};

namespace detail {
// Whether `target` has a component (or built-in) answering `method` with `arg`; `why`
// explains a miss.
bool HasMethod(const GameObject* target, const std::string& method, const Json& arg, std::string& why);
}  // namespace detail

template <>
struct FieldCodec<Action> {
  static void Read(Action& v, const Json& j, LoadContext& ctx, const std::string& path);
  static Json Write(const Action& v, SaveContext& ctx);
  static void Copy(const Action& s, Action& d, const CloneContext& ctx);
};

template <>
struct FieldCodec<ActionList> {
  static void Read(ActionList& v, const Json& j, LoadContext& ctx, const std::string& path) {
    FieldCodec<std::vector<Action>>::Read(v.actions, j, ctx, path);
  }
  static Json Write(const ActionList& v, SaveContext& ctx) { return FieldCodec<std::vector<Action>>::Write(v.actions, ctx); }
  static void Copy(const ActionList& s, ActionList& d, const CloneContext& ctx) {
    FieldCodec<std::vector<Action>>::Copy(s.actions, d.actions, ctx);
  }
};

}  // namespace qm
