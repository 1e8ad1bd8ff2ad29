#include "engine/physics/PhysicsMaterial2D.h"

#include <fstream>

#include "engine/core/Log.h"
#include "engine/reflect/Assets.h"
#include "engine/reflect/Json.h"

namespace qm {

std::shared_ptr<PhysicsMaterial2D> PhysicsMaterial2D::Load(const std::string& relativePath) {
  std::ifstream in(Assets::FullPath(relativePath));
  Json j = Json::parse(in, nullptr, false);
  auto m = std::make_shared<PhysicsMaterial2D>();
  bool ok = j.is_object();
  for (auto [key, field] : {std::pair{"friction", &m->friction}, std::pair{"bounciness", &m->bounciness}}) {
    if (!ok || !j.contains(key)) continue;
    ok = j[key].is_number();
    if (ok) *field = j[key].get<float>();
  }
  if (!ok) {
    Log::Error("physics material '" + relativePath + "': expected {\"friction\": number, \"bounciness\": number}");
    return nullptr;
  }
  return m;
}

namespace {
const bool registered = [] {
  Assets::RegisterLoader<PhysicsMaterial2D>([](const std::string& p) { return PhysicsMaterial2D::Load(p); });
  return true;
}();
}  // namespace

}  // namespace qm
