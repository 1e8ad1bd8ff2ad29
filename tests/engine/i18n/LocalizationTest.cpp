/*
 * Exercises loading, lookup, switching, listeners and formatting of texts against a small folder
 * of two languages. The fixture writes that folder before each test and deletes it afterwards; a
 * test that needs a broken file overwrites it before it builds the Localization. Placeholder
 * filling is also tested by itself, through a table of patterns that needs no folder. The last
 * test goes through the process-wide default instance and an environment variable, which it puts
 * back at the end.
 */
#include "engine/i18n/Localization.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <functional>

#include "engine/core/Log.h"

namespace qm {
namespace {
namespace fs = std::filesystem;

// A language folder of two small languages, written fresh for each test.
class LangDir : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qm-lang-XXXXXX").string();
    // mkdtemp creates the folder and writes its unique name over the X's, so tests running side by
    // side do not share files.
    dir = mkdtemp(pattern.data());
    // One font is relative and one absolute: A.ttf is joined to fontDir as /fonts/A.ttf, while
    // /other/B.ttf stays as it is. Neither has to exist, since the tests only compare paths.
    Write("languages.json", R"({"fontDir": "/fonts", "languages": [
      {"code": "en", "name": "English", "font": "A.ttf"},
      {"code": "fr", "name": "Français", "font": "/other/B.ttf"}]})");
    Write("en.json", R"({"Common": {"LevelText": "LEVEL", "Unlock": "OPENS AT {0}"}, "Rate": {"Thanks": "THANKS"}})");
    Write("fr.json", R"({"Common": {"LevelText": "NIVEAU", "Unlock": "OUVERT AU {0}"}, "Rate": {"Thanks": "MERCI"}})");
  }
  // Runs even when an ASSERT ends the test body early, so the folder does not stay behind.
  void TearDown() override { fs::remove_all(dir); }
  // Opening the stream truncates an existing file, so a test can replace one of the standard ones.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  fs::path dir;
};

TEST_F(LangDir, StartsInTheFirstListedLanguageAndLooksUpKeyPaths) {
  Localization loc(dir.string());
  EXPECT_EQ(loc.language(), "en");
  EXPECT_EQ(loc.Get("/Common/LevelText"), "LEVEL");
  // The leading slash of a key path is optional.
  EXPECT_EQ(loc.Get("Rate/Thanks"), "THANKS");
  EXPECT_EQ(loc.CurrentFont(), "/fonts/A.ttf");
  ASSERT_EQ(loc.languages().size(), 2u);
  EXPECT_EQ(loc.languages()[1].name, "Français");
}

TEST_F(LangDir, SwitchingNotifiesEveryListenerOnceAndChangesTexts) {
  Localization loc(dir.string());
  std::vector<std::string> calls;
  // The listener reads a text while it is being called, so "a:NIVEAU" proves that the new texts
  // are in place before the announcement.
  auto a = loc.AddListener([&] { calls.push_back("a:" + loc.Get("/Common/LevelText")); });
  loc.AddListener([&] { calls.push_back("b:" + loc.language()); });
  EXPECT_TRUE(loc.SetLanguage("fr"));
  EXPECT_EQ(calls, (std::vector<std::string>{"a:NIVEAU", "b:fr"}));
  EXPECT_EQ(loc.CurrentFont(), "/other/B.ttf");

  calls.clear();
  EXPECT_TRUE(loc.SetLanguage("fr"));  // no change, no announcement
  loc.RemoveListener(a);
  LogCapture log;
  EXPECT_FALSE(loc.SetLanguage("xx"));
  EXPECT_TRUE(log.Contains("no language \"xx\""));
  EXPECT_EQ(loc.language(), "fr");
  // calls was cleared before the repeated and the refused switch, so this covers both.
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(loc.SetLanguage("en"));
  EXPECT_EQ(calls, (std::vector<std::string>{"b:en"}));
}

TEST_F(LangDir, AListenerRemovedDuringTheAnnouncementIsNotCalled) {
  Localization loc(dir.string());
  int secondCalls = 0;
  Localization::ListenerId second = 0;
  // second is captured by reference because its id is only known after the next AddListener. The
  // first listener runs before the second and removes it in the middle of the announcement, which
  // must take effect at once.
  loc.AddListener([&] { loc.RemoveListener(second); });
  second = loc.AddListener([&] { ++secondCalls; });
  loc.SetLanguage("fr");
  EXPECT_EQ(secondCalls, 0);
}

TEST_F(LangDir, AMissingKeyGivesItsPathAndIsLoggedOncePerLanguage) {
  Localization loc(dir.string());
  LogCapture log;
  EXPECT_EQ(loc.Get("/Message/ComingSoonText"), "/Message/ComingSoonText");
  // Both spellings end up as the same path with a leading slash, so they also count as one missing
  // key in the log.
  EXPECT_EQ(loc.Get("Message/ComingSoonText"), "/Message/ComingSoonText");
  EXPECT_EQ(loc.Get("/Common"), "/Common");  // a branch is not a text
  loc.SetLanguage("fr");
  loc.Get("/Message/ComingSoonText");
  std::vector<std::string> lines = log.Lines();
  auto count = [&](const std::string& s) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(s) != std::string::npos; });
  };
  // Two lookups in English and one in French leave one line for each language.
  EXPECT_EQ(count("en has no text for /Message/ComingSoonText"), 1);
  EXPECT_EQ(count("fr has no text for /Message/ComingSoonText"), 1);
  EXPECT_EQ(count("no text for /Common"), 1);
}

TEST_F(LangDir, ABrokenFileKeepsTheCurrentLanguage) {
  // The stray comma and the unclosed outer object make this unparsable. Construction still works,
  // because it starts in English.
  Write("fr.json", R"({"Common": {"LevelText": "NIVEAU",})");
  Localization loc(dir.string());
  int calls = 0;
  loc.AddListener([&] { ++calls; });
  LogCapture log;
  EXPECT_FALSE(loc.SetLanguage("fr"));
  EXPECT_EQ(loc.language(), "en");
  EXPECT_EQ(loc.Get("/Common/LevelText"), "LEVEL");
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(log.Contains("fr.json: invalid JSON"));
}

TEST_F(LangDir, FormatFillsPlaceholdersFromArgumentsOfAnyKind) {
  Localization loc(dir.string());
  EXPECT_EQ(loc.Format("/Common/Unlock", 150), "OPENS AT 150");
  loc.SetLanguage("fr");
  EXPECT_EQ(loc.Format("/Common/Unlock", std::string("MISSION 3")), "OUVERT AU MISSION 3");
  // A double is written without padding zeros.
  EXPECT_EQ(loc.Format("/Common/Unlock", 2.5), "OUVERT AU 2.5");
}

struct FormatCase {
  const char* pattern;
  std::vector<std::string> args;
  const char* want;
};

class FormatText : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatText, ReplacesOnlyPlaceholdersThatHaveArguments) {
  EXPECT_EQ(Localization::FormatText(GetParam().pattern, GetParam().args), GetParam().want);
}

// Only digits in braces that name an existing argument are replaced; other text stays as written.
// {10} is index ten and not {1} followed by a zero, hence the eleven arguments. The twenty-digit
// index is too large for 64 bits and has to stay in the text without wrapping round to a valid
// one.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatText,
    ::testing::Values(FormatCase{"LEVEL {0}", {"12"}, "LEVEL 12"}, FormatCase{"{1} before {0}", {"a", "b"}, "b before a"},
                      FormatCase{"{0}{0}", {"x"}, "xx"}, FormatCase{"{0} and {2}", {"a"}, "a and {2}"},
                      FormatCase{"{x} {} {", {"a"}, "{x} {} {"}, FormatCase{"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
                      FormatCase{"{0}\n<size=25><color=#4C8029>{1} {2}", {"PLAY", "LEVEL", "7"},
                                 "PLAY\n<size=25><color=#4C8029>LEVEL 7"},
                      FormatCase{"no placeholders", {"a"}, "no placeholders"},
                      FormatCase{"{99999999999999999999}", {"a"}, "{99999999999999999999}"}));

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// The game finds every data file under QUILLMOOR_ASSETS when it is set; its texts must come from
// the same place. Where the data lives is settled once per process, so the check runs in a fresh
// one.
TEST_F(LangDir, TheDefaultTextsComeFromTheDataFolderTheGameIsPointedAt) {
  // Lies inside the fixture's folder, so TearDown removes it too.
  const fs::path assets = dir / "assets";
  fs::create_directories(assets / "lang");
  fs::copy_file(dir / "languages.json", assets / "lang" / "languages.json");
  // This text differs from the fixture's own LEVEL, so a match can only come from the chosen
  // folder.
  std::ofstream(assets / "lang" / "en.json") << R"({"Common": {"LevelText": "FROM THE CHOSEN FOLDER"}})";
  const char* before = std::getenv("QUILLMOOR_ASSETS");
  // Copied because setenv may invalidate the pointer that getenv returned; afterwards before only
  // tells whether the variable was set.
  const std::string saved = before ? before : "";
  setenv("QUILLMOOR_ASSETS", assets.c_str(), 1);
  // The threadsafe style starts the test binary anew for the child, where the default fast style
  // would fork and inherit what this process has already settled.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child passes the comparison back as its exit status, and _Exit ends it without running
  // exit handlers or static destructors.
  EXPECT_EXIT(std::_Exit(Localization::Default().Get("/Common/LevelText") == "FROM THE CHOSEN FOLDER" ? 0 : 1),
              ::testing::ExitedWithCode(0), "");
  if (before) setenv("QUILLMOOR_ASSETS", saved.c_str(), 1);
  else unsetenv("QUILLMOOR_ASSETS");
}

}  // namespace
}  // namespace qm
