/*
 * Reads, writes and copies registered structs one field at a time through their type-erased
 * FieldInfo entries, and parses colours. The codec templates look up the StructInfo and pass plain
 * pointers, so this code needs no knowledge of the struct's type. Errors go to the load context,
 * and reading carries on with the next key, so one load can report several problems.
 */
#include "engine/reflect/FieldCodec.h"

namespace qm::detail {

std::string TypeLabel(const std::type_info& t) {
  if (const TypeInfo* info = TypeRegistry::Get().Find(t)) return info->name;
  return t.name();
}

void ReadStruct(const StructInfo* info, const std::type_info& t, void* obj, const Json& j, LoadContext& ctx,
                const std::string& path) {
  if (!info) return ctx.Error(path, std::string("type ") + t.name() + " is not registered with QM_STRUCT");
  if (!j.is_object()) return ctx.Error(path, "expected an object (" + info->name + "), got " + LoadContext::Describe(j));
  // Walks the keys of the JSON, not the fields of the struct: a field that the JSON leaves out
  // keeps the value it already has.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* field = nullptr;
    for (auto& f : info->fields)
      if (f->name == it.key()) field = f.get();
    if (!field) {
      ctx.Error(path + "/" + it.key(), "unknown field of " + info->name);
      continue;
    }
    field->Read(obj, it.value(), ctx, path + "/" + it.key());
  }
}

Json WriteStruct(const StructInfo* info, const void* obj, SaveContext& ctx) {
  Json out = Json::object();
  if (!info) return out;
  for (auto& f : info->fields) out[f->name] = f->Write(obj, ctx);
  return out;
}

void CopyStruct(const StructInfo* info, const void* src, void* dst, const CloneContext& ctx) {
  if (!info) return;
  for (auto& f : info->fields) f->Copy(src, dst, ctx);
}

namespace {
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool ReadColor(const Json& j, Color& out) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float ch[4] = {1, 1, 1, 1};
    // Each step reads one pair of digits after the '#'. In "#FF8000", i = 0, 2, 4 gives FF, 80,
    // 00, so the channels are 1, 128/255 (about 0.5) and 0, and alpha stays 1.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
      int hi = Hex(s[i + 1]), lo = Hex(s[i + 2]);
      if (hi < 0 || lo < 0) return false;
      ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
  float ch[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    ch[i] = j[i].get<float>();
    if (ch[i] < 0 || ch[i] > 1) return false;
  }
  out = {ch[0], ch[1], ch[2], ch[3]};
  return true;
}

}  // namespace qm::detail
