/*
 * Feeds JSON text and files to JsonText and checks that bad input comes back as false with an
 * error that starts with the given name, instead of an exception. The depth tests pin the border
 * at JsonDepth::Limit from both sides and show what JsonDepth::Of counts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/JsonDepth.h"
#include "engine/reflect/JsonText.h"
#include "tests/support/TempDir.h"

using namespace qm;

namespace {

// Nested(2) gives "[[]]", so the depth of the text equals the argument.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

struct HostileText {
  const char* name;
  std::string text;
  const char* says;
};

class JsonTextHostile : public ::testing::TestWithParam<HostileText> {};

TEST_P(JsonTextHostile, IsRefusedWithTheFileNamedAndNothingThrown) {
  Json out = "untouched";
  std::string error;
  EXPECT_FALSE(JsonText::Parse(GetParam().text, "levels/Block/Level 1.json", out, error));
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(error.rfind("levels/Block/Level 1.json: ", 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonTextHostile,
    ::testing::Values(HostileText{"number_beyond_double", R"({"speed": 1e400})", "number overflow"},
                      HostileText{"negative_number_beyond_double", "[-1e400]", "number overflow"},
                      HostileText{"truncated", R"({"children": [{"name": "Pin")", "invalid JSON at byte"},
                      HostileText{"empty", "", "invalid JSON"},
                      HostileText{"arrays_nested_a_hundred_thousand_deep", Nested(100000), "nested deeper than"},
                      HostileText{"objects_nested_fifty_thousand_deep",
                                  [] {
                                    // 50000 opened objects around an innermost {} make 50001
                                    // levels, with the closing braces matching.
                                    std::string t;
                                    for (int i = 0; i < 50000; ++i) t += "{\"children\":";
                                    return t + "{}" + std::string(50000, '}');
                                  }(),
                                  "nested deeper than"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonText, NestingUpToTheLimitStillReads) {
  Json out;
  std::string error;
  EXPECT_TRUE(JsonText::Parse(Nested(JsonDepth::Limit), "f.json", out, error)) << error;
  EXPECT_FALSE(JsonText::Parse(Nested(JsonDepth::Limit + 1), "f.json", out, error));
}

TEST(JsonDepth, BracketsInsideTextsDoNotCount) {
  // The outer object, the array and the object in it make 3. The escaped quote does not end the
  // text, so the brackets after it are still not counted.
  EXPECT_EQ(JsonDepth::Of(R"({"a": "[[[{{{\"[[", "b": [1, {"c": "]]]"}]})"), 3);
  EXPECT_EQ(JsonDepth::Of("7"), 0);
}

TEST(JsonText, AFolderOrAMissingFileIsAnErrorNamingIt) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.File("sub.json"));
  std::string text, error;
  EXPECT_FALSE(JsonText::ReadFile(dir.File("sub.json"), "data/sub.json", text, error));
  EXPECT_EQ(error, "data/sub.json: is a folder, not a file");
  EXPECT_FALSE(JsonText::ReadFile(dir.File("none.json"), "data/none.json", text, error));
  EXPECT_EQ(error, "data/none.json: cannot be read");
  // The temporary stream closes at the end of this statement, so the text is on disk before Load
  // reads it.
  std::ofstream(dir.File("ok.json")) << R"({"a": [1, 2]})";
  Json out;
  EXPECT_TRUE(JsonText::Load(dir.File("ok.json"), "ok.json", out, error));
  EXPECT_EQ(out["a"][1], 2);
}

}  // namespace
