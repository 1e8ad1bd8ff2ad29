#pragma once
#include <nlohmann/json.hpp>

namespace qm {
using Json = nlohmann::json;
}  // namespace qm
