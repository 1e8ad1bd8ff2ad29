/*
 * One loop tracks open brackets outside strings and returns the peak, using constant stack.
 */
#include "engine/core/JsonDepth.h"

namespace qm {

int JsonDepth::Of(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash is skipped, so \" keeps the string open.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Stray closers at zero are ignored: "]][" gives 1.
      --depth;
    }
  }
  return deepest;
}

}  // namespace qm
