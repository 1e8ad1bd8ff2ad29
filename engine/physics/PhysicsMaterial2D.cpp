/*
 * Reads a surface material from a JSON asset. Read does the parsing and reports failure through
 * its error string; Load wraps it for the asset loader and logs that string, while the asset check
 * calls Read directly and returns the error in a list.
 */
#include "engine/physics/PhysicsMaterial2D.h"

#include <fstream>

#include "engine/core/Log.h"
#include "engine/reflect/AssetCheck.h"
#include "engine/reflect/Assets.h"
#include "engine/reflect/Json.h"

namespace qm {

std::shared_ptr<PhysicsMaterial2D> PhysicsMaterial2D::Read(const std::string& relativePath, std::string& error) {
  std::ifstream in(Assets::FullPath(relativePath));
  // Parsing without exceptions gives a discarded value on bad input, so a missing file and broken
  // JSON both fail the object test below.
  Json j = Json::parse(in, nullptr, false);
  if (!j.is_object()) {
    error = relativePath + ": expected {\"friction\": number, \"bounciness\": number}";
    return nullptr;
  }
  auto m = std::make_shared<PhysicsMaterial2D>();
  for (auto [key, field] : {std::pair{"friction", &m->friction}, std::pair{"bounciness", &m->bounciness}}) {
    // An absent key keeps the struct's default: {} gives friction 0.4 and bounciness 0.
    if (!j.contains(key)) continue;
    if (!j[key].is_number()) {
      error = relativePath + ": /" + key + ": expected a number";
      return nullptr;
    }
    *field = j[key].get<float>();
  }
  return m;
}

std::shared_ptr<PhysicsMaterial2D> PhysicsMaterial2D::Load(const std::string& relativePath) {
  std::string error;
  std::shared_ptr<PhysicsMaterial2D> m = Read(relativePath, error);
  if (!m) Log::Error("physics material " + error);
  return m;
}

namespace {
// Initialising this constant is what runs both registrations.
const bool registered = [] {
  Assets::RegisterLoader<PhysicsMaterial2D>([](const std::string& p) { return PhysicsMaterial2D::Load(p); });
  AssetCheck::Register("physics", [](const std::string& p) {
    std::string error;
    return PhysicsMaterial2D::Read(p, error) ? std::vector<std::string>{} : std::vector<std::string>{error};
  });
  return true;
}();
}  // namespace

}  // namespace qm
