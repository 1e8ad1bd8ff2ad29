/*
 * Checks the validator of a language folder by writing real files to a temporary folder, running
 * it and comparing the returned problem lines in order. The table cases start from a good index
 * with two complete languages, then replace or add files by name. A listed file that does not
 * exist has its own test, since the table can only write files. The last test runs the validator
 * on the game's own language folder, then loads it and looks up texts in each language.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/i18n/Localization.h"

namespace qm {
namespace {
namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// The font has to exist under fontDir on the machine that runs the tests, because a font that is
// not found counts as a problem.
const char* Index = R"({"fontDir": "/usr/share/fonts/truetype/dejavu", "languages": [
  {"code": "en", "name": "English", "font": "DejaVuSans.ttf"},
  {"code": "fr", "name": "Français", "font": "DejaVuSans.ttf"}]})";
const char* GoodEn = R"({"Common": {"LevelText": "LEVEL", "Unlock": "AT {0}"}})";
const char* GoodFr = R"({"Common": {"LevelText": "NIVEAU", "Unlock": "AU {0}"}})";

struct CheckCase {
  const char* name;
  std::map<std::string, std::string> files;  // replaces or adds to the good set
  // Whole lines in the order they are returned; empty means a folder without problems.
  std::vector<std::string> want;
};

const CheckCase CheckCases[] = {
    {"all_good", {}, {}},
    {"key_missing_in_one_language",
     {{"fr.json", R"({"Common": {"Unlock": "AU {0}"}})"}},
     {"fr.json: missing key /Common/LevelText"}},
    {"key_only_in_a_later_language",
     {{"fr.json", R"({"Common": {"LevelText": "NIVEAU", "Unlock": "AU {0}", "Extra": "X"}})"}},
     {"en.json: missing key /Common/Extra"}},
    {"unreadable_json_gives_its_position",
     {{"fr.json", "{\n  \"Common\": {\n    \"LevelText\": \"NIVEAU\",,\n  }\n}"}},
     {"fr.json: invalid JSON at line 3, column 27 (byte 43)"}},
    {"a_leaf_that_is_not_a_text",
     {{"fr.json", R"({"Common": {"LevelText": 12, "Unlock": ["AU {0}"]}})"}},
     {"fr.json: /Common/LevelText is number, not a text", "fr.json: /Common/Unlock is array, not a text",
      "fr.json: missing key /Common/LevelText", "fr.json: missing key /Common/Unlock"}},
    {"translation_with_other_placeholders",
     {{"fr.json", R"({"Common": {"LevelText": "NIVEAU {0}", "Unlock": "AU {1}"}})"}},
     {"fr.json: /Common/LevelText has placeholders {0} but en.json has none",
      "fr.json: /Common/Unlock has placeholders {1} but en.json has {0}"}},
    {"listed_file_absent", {{"fr.json", ""}}, {"fr.json: invalid JSON at line 1, column 1 (byte 1)"}},
    {"file_not_listed", {{"de.json", GoodFr}}, {"de.json: not listed in languages.json"}},
    {"a_number_no_double_holds",
     {{"fr.json", R"({"Common": {"LevelText": "NIVEAU", "Unlock": "AU {0}", "Size": 1e400}})"}},
     {"fr.json: [json.exception.out_of_range.406] number overflow parsing '1e400'"}},
    {"nested_past_any_stack",
     {{"fr.json", std::string(60000, '[') + std::string(60000, ']')}},
     {"fr.json: nested deeper than 256 levels"}},
    {"an_index_with_a_number_no_double_holds",
     {{"languages.json", R"({"languages": [], "fontSize": -1e400})"}},
     {"languages.json: [json.exception.out_of_range.406] number overflow parsing '-1e400'",
      "en.json: not listed in languages.json", "fr.json: not listed in languages.json"}},
    {"font_not_there",
     {{"languages.json", R"({"languages": [{"code": "en", "name": "English", "font": "/nowhere/X.ttf"},
                                           {"code": "fr", "name": "Français", "font": "/nowhere/X.ttf"}]})"}},
     {"languages.json: font /nowhere/X.ttf of en not found", "languages.json: font /nowhere/X.ttf of fr not found"}},
    {"a_code_that_is_a_path",
     {{"languages.json", R"({"languages": [{"code": "../en", "name": "E", "font": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}]})"}},
     {"languages.json: language code \"../en\" is not a plain name", "en.json: not listed in languages.json",
      "fr.json: not listed in languages.json"}},
};

class CheckFiles : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckFiles, ReportsEachProblemOnItsOwnLine) {
  // mkdtemp writes the unique name over the X's in place, so it needs a writable string and not a
  // literal.
  std::string pattern = (fs::temp_directory_path() / "qm-check-XXXXXX").string();
  fs::path dir = mkdtemp(pattern.data());
  std::map<std::string, std::string> files = {{"languages.json", Index}, {"en.json", GoodEn}, {"fr.json", GoodFr}};
  // An entry with empty text still creates a file, of zero bytes, which then fails to parse at
  // byte 1.
  for (const auto& [name, text] : GetParam().files) files[name] = text;
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // validator reads it.
  for (const auto& [name, text] : files) std::ofstream(dir / name) << text;
  std::vector<std::string> problems = Localization::CheckFiles(dir.string());
  fs::remove_all(dir);
  EXPECT_THAT(problems, ElementsAreArray(GetParam().want));
}

// GoogleTest allows only letters, digits and underscores in these names, which the case names must
// keep to.
INSTANTIATE_TEST_SUITE_P(Cases, CheckFiles, ::testing::ValuesIn(CheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CheckFiles, AListedLanguageWithoutAFileIsReported) {
  std::string pattern = (fs::temp_directory_path() / "qm-check-XXXXXX").string();
  fs::path dir = mkdtemp(pattern.data());
  // The index lists fr, but no fr.json is written, so the file fails on reading and not on
  // parsing.
  std::ofstream(dir / "languages.json") << Index;
  std::ofstream(dir / "en.json") << GoodEn;
  std::vector<std::string> problems = Localization::CheckFiles(dir.string());
  fs::remove_all(dir);
  EXPECT_THAT(problems, ElementsAre("fr.json: cannot be read"));
}

TEST(CheckFiles, TheShippedLanguagesAreComplete) {
  EXPECT_THAT(Localization::CheckFiles(std::string(QM_ASSETS_DIR) + "/lang"), ElementsAre());
  Localization loc(std::string(QM_ASSETS_DIR) + "/lang");
  for (const auto& lang : loc.languages()) {
    ASSERT_TRUE(loc.SetLanguage(lang.code));
    // A key without a text gives back its own path, so a different result proves that the text
    // exists.
    EXPECT_NE(loc.Get("/Common/Loading"), "/Common/Loading");
    // Finding the number shows that the translation kept its placeholder.
    EXPECT_THAT(loc.Format("/Common/ThisModeWillBeUnlockAtText", 150), HasSubstr("150"));
    EXPECT_NE(loc.Get("/Language/" + lang.code), "/Language/" + lang.code);
  }
}

}  // namespace
}  // namespace qm
