#pragma once
#include <string>

#include "engine/reflect/Json.h"

namespace qm {

// Reading a data file never throws and never crashes: a file that is missing, a folder, unreadable,
// not JSON, holding a number no double can hold (1e400) or nested beyond JsonDepth::Limit gives
// false and a message that starts with the file's label.
class JsonText {
 public:
  static bool Parse(const std::string& text, const std::string& label, Json& out, std::string& error);
  static bool ReadFile(const std::string& path, const std::string& label, std::string& text, std::string& error);
  static bool Load(const std::string& path, const std::string& label, Json& out, std::string& error);
};

}  // namespace qm
