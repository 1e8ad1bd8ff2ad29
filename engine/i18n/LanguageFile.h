#pragma once
#include <map>
#include <string>
#include <vector>

namespace qm {

// One language file read from disk: its texts by key path ("/Common/LevelText" for
// {"Common":{"LevelText":"..."}}) and every problem found while reading it, each line starting
// with the file's name.
class LanguageFile {
 public:
  static LanguageFile Load(const std::string& path);

  std::map<std::string, std::string> texts;
  std::vector<std::string> errors;
  bool isReadable = false;  // the file opened and parsed as JSON
};

}  // namespace qm
