// The skeleton and animation reader on any text.
#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/reflect/JsonText.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::Json j;
  std::string error;
  // Text that is not JSON ends here, so the rule below judges only the skeleton reader.
  if (!qm::JsonText::Parse(qm::fuzz::Text(data, size), "fuzz.json", j, error)) return 0;
  std::vector<std::string> errors;
  auto skeleton = qm::SkeletonData::Parse(j, "fuzz.json", errors);
  // Only a null result with no errors breaks this.
  qm::fuzz::Require(skeleton != nullptr || !errors.empty(), "a refused skeleton says why");
  return 0;
}
