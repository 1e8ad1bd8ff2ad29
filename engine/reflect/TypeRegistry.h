#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/reflect/Contexts.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/LoadContext.h"

namespace qm {

class Component;

// One serialised field of a component or plain struct. `owner` points at the object of the
// type that declared the field.
class FieldInfo {
 public:
  explicit FieldInfo(std::string n) : name(std::move(n)) {}
  virtual ~FieldInfo() = default;
  std::string name;
  virtual void Read(void* owner, const Json& j, LoadContext& ctx, const std::string& path) const = 0;
  virtual Json Write(const void* owner, SaveContext& ctx) const = 0;
  virtual void Copy(const void* src, void* dst, const CloneContext& ctx) const = 0;
};

// A method that authored actions (buttons, taps, animation events) may call by name.
struct MethodInfo {
  enum class Arg { None, Int, Float, Bool, String };
  std::string name;
  Arg arg = Arg::None;
  std::function<void(void* owner, const Json& arg)> call;
};

struct TypeInfo {
  std::string name;
  std::string baseName;  // registered base type whose fields and methods are inherited
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  void* (*cast)(Component*) = nullptr;                  // Component* → this type, as void*
  std::vector<std::unique_ptr<FieldInfo>> fields;
  std::vector<MethodInfo> methods;
};

// Plain serialisable structs (entries of lists such as a mission catalogue).
struct StructInfo {
  std::string name;
  std::vector<std::unique_ptr<FieldInfo>> fields;
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();

  TypeInfo& RegisterType(const std::string& qualifiedName, std::type_index type);
  StructInfo& RegisterStruct(const std::string& qualifiedName, std::type_index type);
  void RegisterEnum(std::type_index type, std::vector<std::pair<std::string, int>> names);

  const TypeInfo* Find(const std::string& name) const;
  const TypeInfo* Find(std::type_index type) const;
  const TypeInfo* FindFor(const Component& c) const;
  const StructInfo* FindStruct(std::type_index type) const;
  const std::vector<std::pair<std::string, int>>* EnumNames(std::type_index type) const;

  // Fields of a type and of its registered bases, base fields first; `owner` is the
  // component cast to the declaring type.
  void ForEachField(const TypeInfo& t, Component& c, const std::function<void(const FieldInfo&, void* owner)>& f) const;
  void ForEachField(const TypeInfo& t, const Component& c,
                    const std::function<void(const FieldInfo&, const void* owner)>& f) const;
  const FieldInfo* FindField(const TypeInfo& t, const std::string& name, const TypeInfo** declaring = nullptr) const;
  // A method of the type or a base, with the type that declares it.
  const MethodInfo* FindMethod(const TypeInfo& t, const std::string& name, const TypeInfo** declaring = nullptr) const;
  const TypeInfo* Base(const TypeInfo& t) const;

  std::vector<std::string> TypeNames() const;

 private:
  std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName;
  std::unordered_map<std::type_index, TypeInfo*> byType;
  std::unordered_map<std::type_index, std::unique_ptr<StructInfo>> structs;
  std::unordered_map<std::type_index, std::vector<std::pair<std::string, int>>> enums;
};

// "quill::Hero" → "Hero".
std::string ShortTypeName(const std::string& qualified);

}  // namespace qm
