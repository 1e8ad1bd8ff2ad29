/*
 * Tests that recipe text or a path which cannot be read ends in a RecipeError whose message starts
 * with the file's name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"
#include "tools/synth/Recipe.h"

using namespace qm::synth;

namespace {

// Returns the message of the refusal, or a word that matches no expected message when nothing was
// thrown.
std::string Refusal(const std::function<void()>& read) {
  try {
    read();
  } catch (const RecipeError& e) {
    return e.what();
  }
  return "accepted";
}

TEST(RecipeText, TextNoReaderCanHoldIsRefusedNamingTheFile) {
  // Both numbers are well-formed but too large for a double, and the 80000 brackets balance, so
  // neither case is a plain syntax error.
  const std::pair<std::string, const char*> cases[] = {
      {R"({"length": 1e400, "layers": [{"wave": "sine"}]})", "pop.json: /: not valid JSON"},
      {R"({"length": 1, "layers": [{"wave": "sine", "gain": -1e999}]})", "pop.json: /: not valid JSON"},
      {std::string(80000, '[') + std::string(80000, ']'), "pop.json: /: nested deeper than"},
  };
  // Not a structured binding: this clang cannot capture one in a lambda.
  for (const auto& c : cases)
    EXPECT_EQ(Refusal([&] { Recipe::ParseText(c.first, "pop.json"); }).rfind(c.second, 0), 0u) << c.second;
}

TEST(RecipeText, AFolderWhereARecipeShouldBeIsRefused) {
  qm::test::TempDir dir;
  std::filesystem::create_directories(dir.File("pop.json"));
  EXPECT_EQ(Refusal([&] { Recipe::Load(dir.File("pop.json")); }), dir.File("pop.json") + ": is a folder, not a file");
}

}  // namespace
