#pragma once
#include <string>
#include <vector>

namespace qm {

class GameObject;

// Prefab templates by resource path: "Block/Level 12" is assets/levels/Block/Level 12.json,
// "prefabs/pin" or "prefabs/pin.json" is assets/prefabs/pin.json. Each file is built once
// into an inactive template kept out of the scenes; Instantiate makes the live copies.
class Resources {
 public:
  // The template, or null with the reasons in LastErrors() and the log.
  static GameObject* Load(const std::string& path);
  static const std::vector<std::string>& LastErrors();
  // The file under assets/ a path names, or "" if none exists.
  static std::string ResolveFile(const std::string& path);
  static void UnloadAll();
};

}  // namespace qm
