// The replay and solution reader on any text, and the pointer events it expands to.
#include <string>
#include <vector>

#include "engine/reflect/JsonText.h"
#include "game/replay/Solution.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::Json j;
  std::string error;
  if (!qm::JsonText::Parse(qm::fuzz::Text(data, size), "fuzz.json", j, error)) return 0;
  std::vector<std::string> errors;
  auto solution = quill::Solution::Parse(j, "fuzz.json", errors);
  qm::fuzz::Require(solution.has_value() == errors.empty(), "a solution is refused exactly when it has errors");
  if (solution)
    for (const auto& replay : solution->replays) replay.Expand(1.0f / 60);
  return 0;
}
