#pragma once
#include <string_view>

namespace qm {

// How deeply a JSON text nests its arrays and objects, found without parsing it. Files the game
// did not write itself (saves, downloads, remote configuration) are measured before anything walks
// them recursively, so a hostile file cannot run a reader or a printer out of stack.
class JsonDepth {
 public:
  // Deeper than any file the game ships or fetches; shallow enough for every recursive walk.
  static constexpr int Limit = 256;

  static int Of(std::string_view text);
  static bool IsTooDeep(std::string_view text) { return Of(text) > Limit; }
};

}  // namespace qm
