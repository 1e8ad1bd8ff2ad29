/*
 * Turns a file into a Json value and reports failures as text instead of exceptions. Load chains
 * the two steps, and Parse runs only if ReadFile succeeded, so the error always belongs to the
 * first step that failed.
 */
#include "engine/reflect/JsonText.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/JsonDepth.h"

namespace qm {

bool JsonText::Parse(const std::string& text, const std::string& label, Json& out, std::string& error) {
  // Checked on the raw text, before any value is built, so code that recurses once per level, such
  // as dump, gets values of limited depth.
  if (JsonDepth::IsTooDeep(text)) {
    error = label + ": nested deeper than " + std::to_string(JsonDepth::Limit) + " levels";
    return false;
  }
  try {
    out = Json::parse(text);
    return true;
  } catch (const Json::parse_error& e) {
    error = label + ": invalid JSON at byte " + std::to_string(e.byte) + ": " + e.what();
  } catch (const Json::exception& e) {
    // Out-of-range numbers and the like: valid syntax the library still cannot hold.
    error = label + ": " + e.what();
  }
  return false;
}

bool JsonText::ReadFile(const std::string& path, const std::string& label, std::string& text, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = label + ": is a folder, not a file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = label + ": cannot be read";
    return false;
  }
  std::ostringstream buffer;
  // An empty file is no read failure: it gives empty text, which Parse then rejects.
  buffer << in.rdbuf();
  if (in.bad()) {
    error = label + ": a read failed";
    return false;
  }
  text = buffer.str();
  return true;
}

bool JsonText::Load(const std::string& path, const std::string& label, Json& out, std::string& error) {
  std::string text;
  return ReadFile(path, label, text, error) && Parse(text, label, out, error);
}

}  // namespace qm
