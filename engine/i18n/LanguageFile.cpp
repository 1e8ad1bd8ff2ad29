/*
 * Turns one JSON language file into a flat map from key path to text, gathering problems as
 * messages along the way. Load reads, checks and parses the file, then Flatten walks the nested
 * objects and fills the texts and errors of the same result. A bad entry costs just itself, while
 * a file that can't be read or parsed ends the load early.
 */
#include "engine/i18n/LanguageFile.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/JsonDepth.h"
#include "engine/reflect/JsonText.h"

namespace qm {
namespace {

std::string Where(const std::string& text, size_t byte) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

void Flatten(const nlohmann::json& node, const std::string& prefix, const std::string& file, LanguageFile& out) {
  for (const auto& [name, value] : node.items()) {
    // A name such as "A/B" would give the same path as B nested in A, so it is refused along with
    // whatever it holds.
    if (name.find('/') != std::string::npos) {
      out.errors.push_back(file + ": name \"" + name + "\" under " + (prefix.empty() ? "/" : prefix) +
                           " contains '/'");
      continue;
    }
    std::string path = prefix + "/" + name;
    if (value.is_object()) {
      Flatten(value, path, file, out);
    } else if (value.is_string()) {
      out.texts[path] = value.get<std::string>();
    } else {
      out.errors.push_back(file + ": " + path + " is " + std::string(value.type_name()) + ", not a text");
    }
  }
}

}  // namespace

LanguageFile LanguageFile::Load(const std::string& path) {
  LanguageFile result;
  const std::string file = std::filesystem::path(path).filename().string();
  std::string text, error;
  if (!JsonText::ReadFile(path, file, text, error)) {
    result.errors.push_back(error);
    return result;
  }
  // Done on the raw text before parsing; it also bounds how deep Flatten recurses.
  if (JsonDepth::IsTooDeep(text)) {
    result.errors.push_back(file + ": nested deeper than " + std::to_string(JsonDepth::Limit) + " levels");
    return result;
  }
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    result.errors.push_back(file + ": invalid JSON at " + Where(text, e.byte) + " (byte " + std::to_string(e.byte) +
                            ")");
    return result;
  } catch (const nlohmann::json::exception& e) {
    result.errors.push_back(file + ": " + e.what());
    return result;
  }
  // Set before the entries are looked at, so later errors still leave the file readable.
  result.isReadable = true;
  if (!doc.is_object()) {
    result.errors.push_back(file + ": the top level is " + std::string(doc.type_name()) + ", not an object");
    return result;
  }
  Flatten(doc, "", file, result);
  return result;
}

}  // namespace qm
