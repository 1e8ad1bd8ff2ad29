/*
 * Converts field types between memory and JSON and copies them from an original to its clone. Each
 * codec offers the same Read, Write and Copy, and the struct and list codecs call those of their
 * parts, extending the path so that an error names the exact value. A Read given the wrong kind of
 * JSON reports it and leaves the field unchanged. Object references are finished later: Read
 * queues a fixup that resolves the path, so the field's address must stay the same until the
 * fixups have run.
 */
#pragma once
#include <cstdio>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Assets.h"
#include "engine/reflect/Contexts.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/ObjectPath.h"
#include "engine/reflect/TypeRegistry.h"

namespace qm {

// How a field type reads from JSON, writes to it and copies during Instantiate. Class types
// without a codec of their own are plain structs registered with QM_STRUCT.
template <class T, class Enable = void>
struct FieldCodec;

namespace detail {
// The registered name where there is one, otherwise the name the compiler gives the type; used in
// error messages.
std::string TypeLabel(const std::type_info& t);
// A null info means the struct is not registered. Only reading reports that, using t for the name;
// writing then gives an empty object and copying does nothing.
void ReadStruct(const StructInfo* info, const std::type_info& t, void* obj, const Json& j, LoadContext& ctx,
                const std::string& path);
Json WriteStruct(const StructInfo* info, const void* obj, SaveContext& ctx);
void CopyStruct(const StructInfo* info, const void* src, void* dst, const CloneContext& ctx);
// Returns false and leaves out untouched unless the whole value is valid. Alpha is 1 when not
// given.
bool ReadColor(const Json& j, Color& out);
}  // namespace detail

// Plain structs registered with QM_STRUCT.
template <class T, class Enable>
struct FieldCodec {
  // Types without a specialisation land here. A pointer, for example, fails to compile, while a
  // class compiles and is looked up in the registry at run time.
  static_assert(std::is_class_v<T>, "no field codec for this type");
  static void Read(T& v, const Json& j, LoadContext& ctx, const std::string& path) {
    detail::ReadStruct(TypeRegistry::Get().FindStruct(typeid(T)), typeid(T), &v, j, ctx, path);
  }
  static Json Write(const T& v, SaveContext& ctx) {
    return detail::WriteStruct(TypeRegistry::Get().FindStruct(typeid(T)), &v, ctx);
  }
  static void Copy(const T& s, T& d, const CloneContext& ctx) {
    // The plain assignment carries over members that are not registered. The field-wise pass then
    // goes over the registered ones again, so that object references inside point into the clone
    // instead of the original.
    d = s;
    detail::CopyStruct(TypeRegistry::Get().FindStruct(typeid(T)), &s, &d, ctx);
  }
};


template <>
struct FieldCodec<bool> {
  static void Read(bool& v, const Json& j, LoadContext& ctx, const std::string& path) {
    if (!j.is_boolean()) return ctx.Error(path, "expected true or false, got " + LoadContext::Describe(j));
    v = j.get<bool>();
  }
  static Json Write(const bool& v, SaveContext&) { return v; }
  static void Copy(const bool& s, bool& d, const CloneContext&) { d = s; }
};

// Leaves out bool, whose own codec takes only true or false and never a number.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(T& v, const Json& j, LoadContext& ctx, const std::string& path) {
    // The JSON library keeps 3.0 as a floating-point value, so it is refused here although it is
    // whole.
    if (!j.is_number_integer()) return ctx.Error(path, "expected a whole number, got " + LoadContext::Describe(j));
    v = j.get<T>();
  }
  static Json Write(const T& v, SaveContext&) { return v; }
  static void Copy(const T& s, T& d, const CloneContext&) { d = s; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Read(T& v, const Json& j, LoadContext& ctx, const std::string& path) {
    // Whole numbers pass as well, so 2 reads as 2.0.
    if (!j.is_number()) return ctx.Error(path, "expected a number, got " + LoadContext::Describe(j));
    v = j.get<T>();
  }
  static Json Write(const T& v, SaveContext&) { return v; }
  static void Copy(const T& s, T& d, const CloneContext&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
  static void Read(std::string& v, const Json& j, LoadContext& ctx, const std::string& path) {
    if (!j.is_string()) return ctx.Error(path, "expected a string, got " + LoadContext::Describe(j));
    v = j.get<std::string>();
  }
  static Json Write(const std::string& v, SaveContext&) { return v; }
  static void Copy(const std::string& s, std::string& d, const CloneContext&) { d = s; }
};

// Takes whatever JSON is there, null included, without an error, so the code that uses the field
// has to check its kind.
template <>
struct FieldCodec<Json> {
  static void Read(Json& v, const Json& j, LoadContext&, const std::string&) { v = j; }
  static Json Write(const Json& v, SaveContext&) { return v; }
  static void Copy(const Json& s, Json& d, const CloneContext&) { d = s; }
};

template <>
struct FieldCodec<Vec2> {
  static void Read(Vec2& v, const Json& j, LoadContext& ctx, const std::string& path) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
      return ctx.Error(path, "expected [x, y], got " + LoadContext::Describe(j));
    v = {j[0].get<float>(), j[1].get<float>()};
  }
  static Json Write(const Vec2& v, SaveContext&) { return Json::array({v.x, v.y}); }
  static void Copy(const Vec2& s, Vec2& d, const CloneContext&) { d = s; }
};

template <>
struct FieldCodec<Vec3> {
  static void Read(Vec3& v, const Json& j, LoadContext& ctx, const std::string& path) {
    bool ok = j.is_array() && (j.size() == 2 || j.size() == 3);
    // Testing ok first stops at the first element that is not a number, and skips the loop when j
    // is not a list of the right size.
    for (size_t i = 0; ok && i < j.size(); ++i) ok = j[i].is_number();
    if (!ok) return ctx.Error(path, "expected [x, y] or [x, y, z], got " + LoadContext::Describe(j));
    // Two numbers leave z at 0, so [3, 4] reads as (3, 4, 0). Writing gives three numbers in
    // either case.
    v = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
  }
  static Json Write(const Vec3& v, SaveContext&) { return Json::array({v.x, v.y, v.z}); }
  static void Copy(const Vec3& s, Vec3& d, const CloneContext&) { d = s; }
};

template <>
struct FieldCodec<Color> {
  static void Read(Color& v, const Json& j, LoadContext& ctx, const std::string& path) {
    if (!detail::ReadColor(j, v))
      ctx.Error(path, "expected \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1, got " + LoadContext::Describe(j));
  }
  // Colours are saved as a list whichever form they were read from: "#FF0000" comes back as [1, 0,
  // 0, 1]. This keeps channel values that two hex digits could not hold exactly.
  static Json Write(const Color& v, SaveContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
  static void Copy(const Color& s, Color& d, const CloneContext&) { d = s; }
};

// Enums: a whole number, or a name when the enum is registered with QM_ENUM.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Read(T& v, const Json& j, LoadContext& ctx, const std::string& path) {
    // Null when the enum is not registered; then only whole numbers are accepted.
    const auto* names = TypeRegistry::Get().EnumNames(typeid(T));
    // A number is taken as it stands, whether or not a registered name has that value.
    if (j.is_number_integer()) {
      v = static_cast<T>(j.get<int>());
      return;
    }
    if (j.is_string() && names) {
      for (auto& [n, value] : *names)
        if (n == j.get<std::string>()) {
          v = static_cast<T>(value);
          return;
        }
    }
    // Lists the registered names in the message, so that the author of the data sees the valid
    // choices.
    std::string expected = "a whole number";
    if (names) {
      expected = "one of";
      for (auto& [n, _] : *names) expected += " " + n;
    }
    ctx.Error(path, "expected " + expected + ", got " + LoadContext::Describe(j));
  }
  static Json Write(const T& v, SaveContext&) {
    // The first name with the value wins when several share it. A value without a name is saved as
    // a number, which Read accepts.
    if (const auto* names = TypeRegistry::Get().EnumNames(typeid(T)))
      for (auto& [n, value] : *names)
        if (value == static_cast<int>(v)) return n;
    return static_cast<int>(v);
  }
  static void Copy(const T& s, T& d, const CloneContext&) { d = s; }
};

// References to objects, transforms and components of the same prefab, by relative path.
template <class T>
struct FieldCodec<ObjectRef<T>> {
  static void Read(ObjectRef<T>& v, const Json& j, LoadContext& ctx, const std::string& path) {
    if (j.is_null()) {
      // Null needs no lookup, so it is set at once instead of in a fixup.
      v = nullptr;
      return;
    }
    if (!j.is_string()) return ctx.Error(path, "expected a path to an object or null, got " + LoadContext::Describe(j));
    std::string target = j.get<std::string>();
    GameObject* root = ctx.root;
    ObjectRef<T>* slot = &v;
    // Resolving waits because the target may come later in the data and not exist yet. The path
    // strings and root are captured by value, since the locals are gone by the time the fixup
    // runs; only slot points at the live field.
    ctx.AddFixup([slot, target, root, path](LoadContext& c) {
      GameObject* go = ObjectPath::Resolve(root, target);
      if (!go) return c.Error(path, "dangling reference: no object at '" + target + "'");
      // Each branch is compiled only for its own T, so GetComponent is never instantiated for
      // GameObject or Transform. When a lookup fails, the reference keeps its earlier value.
      if constexpr (std::is_same_v<T, GameObject>) {
        *slot = go;
      } else if constexpr (std::is_same_v<T, Transform>) {
        *slot = go->transform;
      } else {
        T* comp = go->GetComponent<T>();
        if (!comp) return c.Error(path, "'" + target + "' has no " + detail::TypeLabel(typeid(T)) + " component");
        *slot = comp;
      }
    });
  }
  static Json Write(const ObjectRef<T>& v, SaveContext& ctx) {
    T* p = v.get();
    if (!p) return nullptr;
    // The saved path names only the object. Which component is meant follows from T when the path
    // is read back.
    const GameObject* go;
    if constexpr (std::is_same_v<T, GameObject>)
      go = p;
    else
      go = p->gameObject;
    std::string rel = ObjectPath::Make(ctx.root, go);
    // An empty path means the target is not under the saved root. Null with a warning is written,
    // because a path could not be resolved when the tree is loaded on its own.
    if (rel.empty()) {
      ctx.warnings.push_back("reference to '" + go->name + "' outside the saved tree written as null");
      return nullptr;
    }
    return rel;
  }
  static void Copy(const ObjectRef<T>& s, ObjectRef<T>& d, const CloneContext& ctx) {
    // A target inside the cloned tree becomes its copy, one outside stays shared, and null stays
    // null. The cast relies on the map pairing each object with a copy of the same type.
    d = static_cast<T*>(ctx.Remap(s.get()));
  }
};

template <class T>
struct FieldCodec<AssetRef<T>> {
  static void Read(AssetRef<T>& v, const Json& j, LoadContext& ctx, const std::string& path) {
    if (j.is_null()) {
      v = AssetRef<T>();
      return;
    }
    if (!j.is_string()) return ctx.Error(path, "expected an asset path or null, got " + LoadContext::Describe(j));
    std::string p = j.get<std::string>();
    // Only the file's presence is checked here, so a wrong path is reported at load while the
    // asset itself is not loaded until get() is first called.
    if (!p.empty() && !Assets::Exists(p)) return ctx.Error(path, "no asset file '" + p + "' under assets/");
    v.SetPath(p);
  }
  static Json Write(const AssetRef<T>& v, SaveContext&) { return v.Path().empty() ? Json(nullptr) : Json(v.Path()); }
  // The cached pointer is copied along with the path, so a clone shares an asset that the original
  // has already loaded.
  static void Copy(const AssetRef<T>& s, AssetRef<T>& d, const CloneContext&) { d = s; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(std::vector<T>& v, const Json& j, LoadContext& ctx, const std::string& path) {
    if (!j.is_array()) return ctx.Error(path, "expected a list, got " + LoadContext::Describe(j));
    // Clearing first makes every element start from its defaults. Otherwise a struct element whose
    // JSON leaves out a field would keep the value of the old entry at that index.
    v.clear();
    // The full size is set before any element is read, because elements queue fixups that hold
    // their addresses, and growing the list afterwards would move them.
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(v[i], j[i], ctx, path + "/" + std::to_string(i));
  }
  static Json Write(const std::vector<T>& v, SaveContext& ctx) {
    Json out = Json::array();
    for (const T& e : v) out.push_back(FieldCodec<T>::Write(e, ctx));
    return out;
  }
  static void Copy(const std::vector<T>& s, std::vector<T>& d, const CloneContext& ctx) {
    // Elements are copied through their codec, not by assigning the list, so that references
    // inside them are remapped to the clone.
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) FieldCodec<T>::Copy(s[i], d[i], ctx);
  }
};

}  // namespace qm
