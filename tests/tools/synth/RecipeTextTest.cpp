#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"
#include "tools/synth/Recipe.h"

using namespace qm::synth;

namespace {

std::string Refusal(const std::function<void()>& read) {
  try {
    read();
  } catch (const RecipeError& e) {
    return e.what();
  }
  return "accepted";
}

TEST(RecipeText, TextNoReaderCanHoldIsRefusedNamingTheFile) {
  const std::pair<std::string, const char*> cases[] = {
      {R"({"length": 1e400, "layers": [{"wave": "sine"}]})", "pop.json: /: not valid JSON"},
      {R"({"length": 1, "layers": [{"wave": "sine", "gain": -1e999}]})", "pop.json: /: not valid JSON"},
      {std::string(80000, '[') + std::string(80000, ']'), "pop.json: /: nested deeper than"},
  };
  for (const auto& [text, says] : cases)
    EXPECT_EQ(Refusal([&] { Recipe::ParseText(text, "pop.json"); }).rfind(says, 0), 0u) << says;
}

TEST(RecipeText, AFolderWhereARecipeShouldBeIsRefused) {
  qm::test::TempDir dir;
  std::filesystem::create_directories(dir.File("pop.json"));
  EXPECT_EQ(Refusal([&] { Recipe::Load(dir.File("pop.json")); }), dir.File("pop.json") + ": is a folder, not a file");
}

}  // namespace
