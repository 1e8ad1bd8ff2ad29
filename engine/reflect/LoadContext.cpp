/*
 * Gathers one file's errors and delayed references. Fixups are queued during the build and run
 * once at its end, when the objects they look for exist.
 */
#include "engine/reflect/LoadContext.h"

namespace qm {

void LoadContext::Error(const std::string& jsonPath, const std::string& message) {
  errors.push_back(file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + message);
}

void LoadContext::MergeErrors(const LoadContext& other) {
  errors.insert(errors.end(), other.errors.begin(), other.errors.end());
}

void LoadContext::RunFixups() {
  // Moved out first, so a fixup that queues another does not change the list being walked.
  auto pending = std::move(fixups);
  fixups.clear();
  for (auto& f : pending) f(*this);
}

std::string LoadContext::Describe(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: {
      std::string s = j.get<std::string>();
      if (s.size() > 40) s = s.substr(0, 40) + "…";
      return "\"" + s + "\"";
    }
    default: return j.dump();
  }
}

}  // namespace qm
