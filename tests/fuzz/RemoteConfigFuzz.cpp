// A fetched remote configuration: read as the analytics worker reads it (refusing what nests too
// deeply, then a flat object of values), every value asked for by kind, and printed again as
// the worker caches it. The services file shares the path through its own parser.
#include <string>
#include <vector>

#include "engine/core/JsonDepth.h"
#include "engine/platform/services/ConfigValues.h"
#include "game/services/ServiceSettings.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = qm::fuzz::Text(data, size);
  std::vector<std::string> errors;
  quill::ServiceSettings::Parse(text, "services.json", errors);
  if (qm::JsonDepth::IsTooDeep(text)) return 0;
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return 0;
  qm::ConfigValues values(doc);
  for (const auto& item : values.json().items()) {
    values.GetInt(item.key(), 0);
    values.GetFloat(item.key(), 0);
    values.GetBool(item.key(), false);
    values.GetString(item.key(), "");
  }
  values.json().dump(2);
  return 0;
}
