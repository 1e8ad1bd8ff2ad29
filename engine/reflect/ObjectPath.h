#pragma once
#include <string>

namespace qm {

class GameObject;

// Paths between objects of one prefab: "." is the root itself, "Body/Arm" a descendant by
// names, and "Pin[2]" the third child named "Pin" where names repeat.
namespace ObjectPath {
GameObject* Resolve(GameObject* root, const std::string& path);
// The path from `root` to `target`, or "" when target is not inside root.
std::string Make(const GameObject* root, const GameObject* target);
}  // namespace ObjectPath

}  // namespace qm
