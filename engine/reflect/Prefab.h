#pragma once
#include <string>
#include <vector>

#include "engine/reflect/Json.h"

namespace qm {

class GameObject;

// Prefab files: JSON trees of objects and components (see docs/levels.md). Scenes, screens
// and levels are all prefabs. Every loader returns null and fills `errors` (each naming the
// file, the JSON path and what was expected) rather than build a partial tree.
class Prefab {
 public:
  // Builds the file at `relativePath` under assets/ and places it under `parent` (null: the
  // active scene's root). Components wake once the whole tree is built and placed.
  static GameObject* LoadFile(const std::string& relativePath, GameObject* parent, std::vector<std::string>& errors);
  // The same from JSON in memory; `fileLabel` names it in errors.
  static GameObject* LoadJson(const Json& node, const std::string& fileLabel, GameObject* parent,
                              std::vector<std::string>& errors);
  // Builds without placing: the tree stays inactive under `holder` (templates, checks).
  static GameObject* BuildInto(const Json& node, const std::string& fileLabel, GameObject* holder,
                               std::vector<std::string>& errors);

  // A scene file: {"scene": name, "roots": [nodes]} built into the active scene.
  static bool LoadSceneFile(const std::string& relativePath, std::vector<std::string>& errors);

  // Writes a live tree back as a prefab node.
  static Json Save(const GameObject* root, std::vector<std::string>* warnings = nullptr);

  // Parsed files, read once; errors name the file and the byte where parsing failed.
  static const Json* ReadFile(const std::string& relativePath, std::string& error);
  static void ClearFileCache();

  // An inactive holder in the hidden scene where trees are built before they are placed.
  static GameObject* StagingRoot();
};

}  // namespace qm
