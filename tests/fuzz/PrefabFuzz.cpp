// The prefab, level and scene builder on any text: a level file as downloaded.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/JsonText.h"
#include "engine/reflect/Prefab.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::Json j;
  std::string error;
  if (!qm::JsonText::Parse(qm::fuzz::Text(data, size), "fuzz.json", j, error)) return 0;
  qm::Engine engine;
  std::vector<std::string> errors;
  qm::GameObject* go = qm::Prefab::LoadJson(j, "fuzz.json", nullptr, errors);
  qm::fuzz::Require(go == nullptr || errors.empty(), "a tree is built only without errors");
  // A few frames: what the loaded objects do when they start belongs to loading them.
  if (go) engine.Frame(1.0f / 60);
  return 0;
}
