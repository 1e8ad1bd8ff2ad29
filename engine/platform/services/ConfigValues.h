#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace qm {

// Remote configuration values (a flat JSON object) read by kind with a default. A value
// given as text is parsed when a number or flag is asked for ("15" reads as 15, "true" and
// "1" as true); a value that does not parse whole gives the default.
class ConfigValues {
 public:
  ConfigValues() = default;
  explicit ConfigValues(nlohmann::json object);

  int GetInt(const std::string& key, int def) const;
  float GetFloat(const std::string& key, float def) const;
  bool GetBool(const std::string& key, bool def) const;
  // Text as it stands; numbers and flags in their JSON form.
  std::string GetString(const std::string& key, const std::string& def) const;
  bool HasKey(const std::string& key) const { return values.contains(key); }
  const nlohmann::json& json() const { return values; }

 private:
  nlohmann::json values = nlohmann::json::object();
};

}  // namespace qm
