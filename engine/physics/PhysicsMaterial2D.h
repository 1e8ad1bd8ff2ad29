#pragma once

#include <memory>
#include <string>

namespace qm {

// Surface response shared by colliders (drops of one liquid share one), an asset file
// {"friction": 0.4, "bounciness": 0}. A collider without a material uses the defaults below.
struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0;
  bool operator==(const PhysicsMaterial2D&) const = default;

  // Null, with a log line naming the file, when it cannot be read.
  static std::shared_ptr<PhysicsMaterial2D> Load(const std::string& relativePath);
  // Null, with `error` naming the file and the field, when the file is not a material.
  static std::shared_ptr<PhysicsMaterial2D> Read(const std::string& relativePath, std::string& error);
};

}  // namespace qm
