/*
 * Holds the process-wide tables that map names and C++ types to their reflection data. Component
 * entries are owned by the short-name table, and the type table points at the same objects.
 * Inheritance is a base name resolved at lookup time, and the field and method searches follow
 * that chain.
 */
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace qm {

// Everything up to the last "::" goes, so classes of the same name in different namespaces share
// one key.
std::string ShortTypeName(const std::string& qualified) {
  size_t p = qualified.rfind("::");
  std::string s = p == std::string::npos ? qualified : qualified.substr(p + 2);
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

// A function-local static is constructed on first use, so registrations from any .cpp find it
// ready whatever the initialisation order.
TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

// A repeated name is logged and the new entry replaces the old, which ends the life of earlier
// references to it. Otherwise the reference stays valid as the maps grow, because the entry lives
// on the heap.
TypeInfo& TypeRegistry::RegisterType(const std::string& qualifiedName, std::type_index type) {
  std::string name = ShortTypeName(qualifiedName);
  auto& slot = byName[name];
  if (slot) Log::Error("component type registered twice: " + name);
  slot = std::make_unique<TypeInfo>();
  slot->name = name;
  slot->type = type;
  byType[type] = slot.get();
  return *slot;
}

StructInfo& TypeRegistry::RegisterStruct(const std::string& qualifiedName, std::type_index type) {
  auto& slot = structs[type];
  slot = std::make_unique<StructInfo>();
  slot->name = ShortTypeName(qualifiedName);
  return *slot;
}

void TypeRegistry::RegisterEnum(std::type_index type, std::vector<std::pair<std::string, int>> names) {
  enums[type] = std::move(names);
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType.find(type);
  return it == byType.end() ? nullptr : it->second;
}

// Matches the exact type: a component of an unregistered subclass gives null, not its base's
// entry.
const TypeInfo* TypeRegistry::FindFor(const Component& c) const { return Find(typeid(c)); }

const StructInfo* TypeRegistry::FindStruct(std::type_index type) const {
  auto it = structs.find(type);
  return it == structs.end() ? nullptr : it->second.get();
}

const std::vector<std::pair<std::string, int>>* TypeRegistry::EnumNames(std::type_index type) const {
  auto it = enums.find(type);
  return it == enums.end() ? nullptr : &it->second;
}

// A base name that was never registered also gives null, so the chain ends there without an error.
const TypeInfo* TypeRegistry::Base(const TypeInfo& t) const {
  return t.baseName.empty() ? nullptr : Find(t.baseName);
}

// The recursion passes the original component up, and each level applies its own cast, since every
// declaring type may sit at a different address within the object.
void TypeRegistry::ForEachField(const TypeInfo& t, Component& c,
                                const std::function<void(const FieldInfo&, void*)>& f) const {
  if (const TypeInfo* b = Base(t)) ForEachField(*b, c, f);
  void* owner = t.cast(&c);
  for (auto& field : t.fields) f(*field, owner);
}

void TypeRegistry::ForEachField(const TypeInfo& t, const Component& c,
                                const std::function<void(const FieldInfo&, const void*)>& f) const {
  if (const TypeInfo* b = Base(t)) ForEachField(*b, c, f);
  // The const_cast only fits the signature of cast; the pointer goes on to the callback as const.
  const void* owner = t.cast(const_cast<Component*>(&c));
  for (auto& field : t.fields) f(*field, owner);
}

// Searches from the derived type upwards, so a derived field hides a base field of the same name,
// although ForEachField visits both. declaring is written on success alone; use its cast to obtain
// the owner for the returned field.
const FieldInfo* TypeRegistry::FindField(const TypeInfo& t, const std::string& name, const TypeInfo** declaring) const {
  for (const TypeInfo* cur = &t; cur; cur = Base(*cur))
    for (auto& field : cur->fields)
      if (field->name == name) {
        if (declaring) *declaring = cur;
        return field.get();
      }
  return nullptr;
}

const MethodInfo* TypeRegistry::FindMethod(const TypeInfo& t, const std::string& name, const TypeInfo** declaring) const {
  for (const TypeInfo* cur = &t; cur; cur = Base(*cur))
    for (auto& m : cur->methods)
      if (m.name == name) {
        if (declaring) *declaring = cur;
        return &m;
      }
  return nullptr;
}

// Sorted because unordered_map iterates in no fixed order.
std::vector<std::string> TypeRegistry::TypeNames() const {
  std::vector<std::string> out;
  for (auto& [n, _] : byName) out.push_back(n);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace qm
