/*
 * Reads typed settings out of a JSON object and returns the caller's default when a key is absent
 * or its value does not fit. The getters accept text as well as native JSON values, and numeric
 * text must parse to its last character.
 */
#include "engine/platform/services/ConfigValues.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace qm {
namespace {

// The whole of `s` as a float, or false. Libraries without from_chars for floats (the browser
// build's) read it with strtof, held to what from_chars would take: no leading space or plus
// sign, no hexadecimal, nothing out of range.
bool ParseFloat(const std::string& s, float& v) {
  if (s.empty()) return false;
#if defined(__cpp_lib_to_chars)
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Reaching the end of the text matters: "1.5x" parses as 1.5 but is refused.
  return ec == std::errc() && end == s.data() + s.size();
#else
  unsigned char first = static_cast<unsigned char>(s[0]);
  if (std::isspace(first) || first == '+') return false;
  size_t digits = s[0] == '-' ? 1 : 0;
  // strtof would read "0x10" as 16. The index skips a minus sign first, so "-0x10" is caught too.
  if (s.size() > digits + 1 && s[digits] == '0' && (s[digits + 1] == 'x' || s[digits + 1] == 'X')) return false;
  errno = 0;
  char* end = nullptr;
  v = std::strtof(s.c_str(), &end);
  return errno != ERANGE && end == s.data() + s.size();
#endif
}

}  // namespace

ConfigValues::ConfigValues(nlohmann::json object) {
  // Any other JSON, such as an array, is ignored and values stays as initialised.
  if (object.is_object()) values = std::move(object);
}

int ConfigValues::GetInt(const std::string& key, int def) const {
  auto it = values.find(key);
  if (it == values.end()) return def;
  if (it->is_number_integer()) {
    // Read as 64 bits and then range-checked, so 3000000000 gives the default instead of wrapping.
    // A fractional number such as 1.5 skips this branch and also ends at the default.
    auto v = it->get<int64_t>();
    bool fits = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    return fits ? static_cast<int>(v) : def;
  }
  if (it->is_string()) {
    const std::string& s = it->get_ref<const std::string&>();
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty() ? v : def;
  }
  return def;
}

float ConfigValues::GetFloat(const std::string& key, float def) const {
  auto it = values.find(key);
  if (it == values.end()) return def;
  if (it->is_number()) return it->get<float>();
  if (it->is_string()) {
    const std::string& s = it->get_ref<const std::string&>();
    float v = 0;
    // Text such as "inf" or "nan" parses successfully, so finiteness is checked separately.
    return ParseFloat(s, v) && std::isfinite(v) ? v : def;
  }
  return def;
}

bool ConfigValues::GetBool(const std::string& key, bool def) const {
  auto it = values.find(key);
  if (it == values.end()) return def;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_number_integer()) return it->get<int64_t>() != 0;
  if (it->is_string()) {
    const std::string& s = it->get_ref<const std::string&>();
    // Matched exactly: "True" or "yes" gives the default.
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
  }
  return def;
}

std::string ConfigValues::GetString(const std::string& key, const std::string& def) const {
  auto it = values.find(key);
  if (it == values.end()) return def;
  if (it->is_string()) return it->get<std::string>();
  // The JSON text of the value: 5 becomes "5" and true becomes "true". Null, arrays and objects
  // give the default.
  if (it->is_number() || it->is_boolean()) return it->dump();
  return def;
}

}  // namespace qm
