/*
 * Records the reflection data for components, structs and enums during static initialisation. Each
 * registration macro expands to a namespace-scope static bool whose initialising lambda fetches or
 * creates a TypeRegistry entry and pushes one descriptor per listed name. Field descriptors wrap a
 * member pointer and hand the JSON and cloning work to FieldCodec; method descriptors wrap a call
 * taking one JSON argument. Both take their object as void*, so callers must first convert a
 * Component through the cast stored in the declaring type's TypeInfo. List a member with the class
 * that declares it, because the descriptor casts the void* back to that class.
 */
#pragma once
// Registering component types, their serialised fields and their callable methods:
//
//   QM_FIELDS(TouchPin, box, from, to, pin)          // in TouchPin.cpp
//   QM_FIELDS_DERIVED(Hero, Character, sword, speed) // inherits Character's fields
//   QM_TYPE(Marker)                                  // a component with no fields
//   QM_METHODS(GameUI, ShowPause, OpenShop)          // void() or one int/float/bool/string arg
//   QM_STRUCT(MissionInfo, rounds, name)             // a plain struct used inside fields
//   QM_ENUM(BodyType, Dynamic, Kinematic, Static)    // enum values by name in JSON
//
// Each goes at namespace scope in the type's .cpp file.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeRegistry.h"

namespace qm::detail {

// Erases the owner and member types behind FieldInfo. The static_cast from void* adjusts nothing,
// so owner must already be the address of the Owner part, as TypeInfo::cast yields for components.
template <class Owner, class M>
class FieldImpl final : public FieldInfo {
 public:
  FieldImpl(M Owner::*p, const char* n) : FieldInfo(n), ptr(p) {}
  void Read(void* owner, const Json& j, LoadContext& ctx, const std::string& path) const override {
    FieldCodec<M>::Read(static_cast<Owner*>(owner)->*ptr, j, ctx, path);
  }
  Json Write(const void* owner, SaveContext& ctx) const override {
    return FieldCodec<M>::Write(static_cast<const Owner*>(owner)->*ptr, ctx);
  }
  void Copy(const void* src, void* dst, const CloneContext& ctx) const override {
    FieldCodec<M>::Copy(static_cast<const Owner*>(src)->*ptr, static_cast<Owner*>(dst)->*ptr, ctx);
  }

 private:
  M Owner::*ptr;
};

template <class Owner, class M>
std::unique_ptr<FieldInfo> MakeField(M Owner::*p, const char* name) {
  return std::make_unique<FieldImpl<Owner, M>>(p, name);
}

// Creates the registry entry and returns it so the macro can append fields. The base is kept as a
// name and looked up on use, because its .cpp may initialise after this one.
template <class T>
TypeInfo& BeginType(const char* name, const char* base) {
  static_assert(std::is_base_of_v<Component, T>, "QM_FIELDS is for components; use QM_STRUCT for plain structs");
  TypeInfo& t = TypeRegistry::Get().RegisterType(name, typeid(T));
  t.baseName = base ? ShortTypeName(base) : "";
  // Abstract types and those without a default constructor leave create empty, so test it before
  // calling.
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    t.create = [] { return std::unique_ptr<Component>(new T()); };
  // The conversion to T* happens before the type is erased: with multiple inheritance the T
  // address can differ from the Component address.
  t.cast = [](Component* c) -> void* { return static_cast<T*>(c); };
  return t;
}

// bool is tested before the integral case because std::is_integral also holds for bool. Enums
// count as Int, so authored data passes them by number.
template <class A>
constexpr MethodInfo::Arg ArgKindOf() {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>) return MethodInfo::Arg::Bool;
  else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return MethodInfo::Arg::Int;
  else if constexpr (std::is_floating_point_v<D>) return MethodInfo::Arg::Float;
  else {
    static_assert(std::is_same_v<D, std::string>, "authored methods take no argument or one bool, int, float or string");
    return MethodInfo::Arg::String;
  }
}

// A value of the wrong JSON kind becomes the type's zero value instead of throwing: the string "5"
// reaches an int parameter as 0, and the number 1 reaches a bool as false.
template <class A>
std::decay_t<A> ArgFromJson(const Json& j) {
  using D = std::decay_t<A>;
  if constexpr (std::is_enum_v<D>) return static_cast<D>(j.is_number() ? j.get<int>() : 0);
  else if constexpr (std::is_same_v<D, bool>) return j.is_boolean() ? j.get<bool>() : false;
  else if constexpr (std::is_arithmetic_v<D>) return j.is_number() ? j.get<D>() : D{};
  else return j.is_string() ? j.get<std::string>() : std::string();
}

// The two overloads separate methods by parameter count, and any return value is dropped. A const
// method matches neither, since the pointer types are non-const.
template <class T, class R>
MethodInfo MakeMethod(R (T::*m)(), const char* name) {
  return {name, MethodInfo::Arg::None, [m](void* o, const Json&) { (static_cast<T*>(o)->*m)(); }};
}
template <class T, class R, class A>
MethodInfo MakeMethod(R (T::*m)(A), const char* name) {
  return {name, ArgKindOf<A>(), [m](void* o, const Json& j) { (static_cast<T*>(o)->*m)(ArgFromJson<A>(j)); }};
}

// Reuses the entry made by QM_FIELDS, or starts one with no base. If it ran first, the later
// QM_FIELDS would replace that entry and lose its methods. The const_cast only undoes the const
// that Find adds to an object the registry holds as mutable.
template <class T>
TypeInfo& TypeFor(const char* name) {
  if (const TypeInfo* t = TypeRegistry::Get().Find(typeid(T))) return const_cast<TypeInfo&>(*t);
  return BeginType<T>(name, "");
}

}  // namespace qm::detail

// The extra level lets __COUNTER__ expand before ## pastes it, giving names such as
// qm_registered_0; pasted directly, two registrations in one file would share a name.
#define QM_CAT_(a, b) a##b
#define QM_CAT(a, b) QM_CAT_(a, b)
#define QM_UNIQUE(prefix) QM_CAT(prefix, __COUNTER__)

// A macro cannot expand inside itself, so the loop advances by rescanning. QM_FOR_EACH_AGAIN
// stands apart from its parentheses until the next scan, which then restarts the helper with the
// remaining names. Four nested levels of four give 4*4*4*4 = 256 innermost passes; a much longer
// list would leave unexpanded macro text and fail to compile.
#define QM_PARENS ()
#define QM_EXPAND(...) QM_EXPAND4(QM_EXPAND4(QM_EXPAND4(QM_EXPAND4(__VA_ARGS__))))
#define QM_EXPAND4(...) QM_EXPAND3(QM_EXPAND3(QM_EXPAND3(QM_EXPAND3(__VA_ARGS__))))
#define QM_EXPAND3(...) QM_EXPAND2(QM_EXPAND2(QM_EXPAND2(QM_EXPAND2(__VA_ARGS__))))
#define QM_EXPAND2(...) QM_EXPAND1(QM_EXPAND1(QM_EXPAND1(QM_EXPAND1(__VA_ARGS__))))
#define QM_EXPAND1(...) __VA_ARGS__
// __VA_OPT__ makes an empty list expand to nothing, which is what lets QM_TYPE pass no fields.
#define QM_FOR_EACH(macro, T, ...) __VA_OPT__(QM_EXPAND(QM_FOR_EACH_HELPER(macro, T, __VA_ARGS__)))
#define QM_FOR_EACH_HELPER(macro, T, a1, ...) macro(T, a1) __VA_OPT__(QM_FOR_EACH_AGAIN QM_PARENS(macro, T, __VA_ARGS__))
#define QM_FOR_EACH_AGAIN() QM_FOR_EACH_HELPER

// The stringised member name becomes the name used for lookup, so renaming a member also changes
// what FindField or FindMethod must be given. Both pushes expect a local called t.
#define QM_FIELD_PUSH(T, f) t.fields.push_back(::qm::detail::MakeField(&T::f, #f));
#define QM_METHOD_PUSH(T, m) t.methods.push_back(::qm::detail::MakeMethod(&T::m, #m));
#define QM_ENUM_ENTRY(T, v) {#v, static_cast<int>(T::v)},

#define QM_FIELDS_DERIVED(T, Base, ...)                                      \
  static const bool QM_UNIQUE(qm_registered_) = [] {                         \
    [[maybe_unused]] ::qm::TypeInfo& t = ::qm::detail::BeginType<T>(#T, #Base); \
    QM_FOR_EACH(QM_FIELD_PUSH, T, __VA_ARGS__)                               \
    return true;                                                             \
  }();
#define QM_FIELDS(T, ...)                                                    \
  static const bool QM_UNIQUE(qm_registered_) = [] {                         \
    [[maybe_unused]] ::qm::TypeInfo& t = ::qm::detail::BeginType<T>(#T, ""); \
    QM_FOR_EACH(QM_FIELD_PUSH, T, __VA_ARGS__)                               \
    return true;                                                             \
  }();
#define QM_TYPE(T) QM_FIELDS(T)
#define QM_TYPE_DERIVED(T, Base) QM_FIELDS_DERIVED(T, Base)

// Methods join the type registered by QM_FIELDS in the same file; place them after it.
#define QM_METHODS(T, ...)                                              \
  static const bool QM_UNIQUE(qm_methods_) = [] {                       \
    ::qm::TypeInfo& t = ::qm::detail::TypeFor<T>(#T);                   \
    QM_FOR_EACH(QM_METHOD_PUSH, T, __VA_ARGS__)                         \
    return true;                                                        \
  }();

// A struct has no cast function: its fields take the address of the struct itself as owner.
#define QM_STRUCT(T, ...)                                                                 \
  static const bool QM_UNIQUE(qm_struct_) = [] {                                          \
    ::qm::StructInfo& t = ::qm::TypeRegistry::Get().RegisterStruct(#T, typeid(T));        \
    QM_FOR_EACH(QM_FIELD_PUSH, T, __VA_ARGS__)                                            \
    return true;                                                                          \
  }();

#define QM_ENUM(T, ...)                                                                              \
  static const bool QM_UNIQUE(qm_enum_) = [] {                                                       \
    ::qm::TypeRegistry::Get().RegisterEnum(typeid(T), {QM_FOR_EACH(QM_ENUM_ENTRY, T, __VA_ARGS__)}); \
    return true;                                                                                     \
  }();
