#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/reflect/Json.h"

namespace qm {

class GameObject;

// Collects errors ("file: /json/path: what was expected") and the references to resolve once
// the tree of the file being read is complete.
class LoadContext {
 public:
  explicit LoadContext(std::string file) : file(std::move(file)) {}

  void Error(const std::string& jsonPath, const std::string& message);
  bool HasErrors() const { return !errors.empty(); }
  const std::vector<std::string>& Errors() const { return errors; }
  void MergeErrors(const LoadContext& other);

  // The root that relative paths read in this file start from.
  GameObject* root = nullptr;
  std::string file;

  // A reference waiting for the tree: called with the root it is relative to.
  void AddFixup(std::function<void(LoadContext&)> fixup) { fixups.push_back(std::move(fixup)); }
  void RunFixups();

  // A short description of a JSON value for messages: 12, "fast", an object, …
  static std::string Describe(const Json& j);

 private:
  std::vector<std::string> errors;
  std::vector<std::function<void(LoadContext&)>> fixups;
};

}  // namespace qm
