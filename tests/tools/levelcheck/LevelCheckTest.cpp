/*
 * Writes small asset trees, good and bad, into a temporary folder, runs LevelCheck over it and
 * searches the report's errors and warnings by file and field. TempAssets owns the folder and puts
 * the previous asset root back afterwards; AnyContains does the searching. Good files sit beside
 * bad ones, so a test can also show that a valid file draws no error. The tests cover levels,
 * prefabs, scenes, data files, sprite sidecars, clips and checks registered from outside.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Component.h"
#include "engine/reflect/AssetCheck.h"
#include "engine/reflect/Assets.h"
#include "engine/reflect/Reflect.h"
#include "tools/levelcheck/LevelCheck.h"

using namespace qm;

namespace {
// A component of the tests' own with one number, so a level can be right or wrong in a single
// field without relying on the game's types.
class Spinner : public Component {
 public:
  float speed = 0;
};
// Makes speed known to reflection, which lets the checker match the JSON's "speed" to a float and
// refuse the text "fast".
QM_FIELDS(Spinner, speed)

class TempAssets {
 public:
  // The process id in the name separates test programs that run at once. The root in use is
  // remembered here so the destructor can restore it for later tests.
  TempAssets() : dir(std::filesystem::temp_directory_path() / ("qm-levelcheck-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir);
    previous = Assets::Root();
  }
  ~TempAssets() {
    Assets::SetRoot(previous);
    std::filesystem::remove_all(dir);
  }
  void Write(const std::string& rel, const std::string& text) {
    // Parent folders are made on demand, so a path may be of any depth. This also lets a test
    // create a folder whose name ends in .json by writing a file below it.
    std::filesystem::create_directories((dir / rel).parent_path());
    std::ofstream(dir / rel) << text;
  }
  std::string Root() const { return dir.string(); }

 private:
  std::filesystem::path dir;
  std::string previous;
};

// Both texts must be in the same line. An empty text is found in every line, so passing "" for b
// asks only whether a is mentioned.
bool AnyContains(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
  for (auto& l : lines)
    if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
  return false;
}
}  // namespace

TEST(LevelCheck, ReportsEachBadFileByNameAndField) {
  TempAssets assets;
  assets.Write("levels/Block/Level 1.json", R"({"name":"Good","components":[{"type":"Spinner","speed":2}]})");
  assets.Write("levels/Block/Level 2.json", R"({"name":"Bad","components":[{"type":"Spinner","speed":"fast"}]})");
  // The text stops after the colon, so it fails as JSON before any field is looked at.
  assets.Write("prefabs/broken.json", R"({"name":)");
  assets.Write("scenes/main.json", R"({"scene":"Main","roots":[{"name":"A","components":[{"type":"Ghost"}]}]})");
  assets.Write("sounds/notes.json", R"({})");
  // The game's own folder checks want a catalogue; an empty one asks for no level.
  assets.Write("data/catalogue.json",
               R"({"missionRounds": [], "levelCounts": {"Block": 0, "Pipe": 0, "Tower": 0, "Goblin": 0, "Sword": 0, "IQ": 0}})");
  LevelCheck::Report r = LevelCheck::Run(assets.Root());
  // Two levels, a prefab, a scene, the notes and the catalogue make six: a file without a checker
  // is counted too.
  EXPECT_EQ(r.filesChecked, 6);
  // Level 2, the broken prefab and the scene give one error each; the notes give only a warning.
  EXPECT_EQ(r.errors.size(), 3u);
  EXPECT_TRUE(AnyContains(r.errors, "levels/Block/Level 2.json", "/components/0/speed"));
  EXPECT_TRUE(AnyContains(r.errors, "prefabs/broken.json", "invalid JSON"));
  EXPECT_TRUE(AnyContains(r.errors, "scenes/main.json", "unknown component type 'Ghost'"));
  EXPECT_TRUE(AnyContains(r.warnings, "sounds/notes.json", "no checker"));
}

TEST(LevelCheck, NumbersNoDoubleHoldsAndFoldersInPlaceOfFilesAreErrorsNotAborts) {
  TempAssets assets;
  // 1e400 is beyond the largest double, about 1.8e308, so it can't be stored as a number. The
  // errors are expected to quote it as written.
  assets.Write("levels/Block/Level 1.json", R"({"name":"Huge","components":[{"type":"Spinner","speed":1e400}]})");
  // Makes "Level 2.json" a folder. Nothing below looks for its message; the test only needs Run to
  // return.
  assets.Write("levels/Block/Level 2.json/stray.txt", "x");
  assets.Write("data/catalogue.json",
               R"({"missionRounds": [], "levelCounts": {"Block": 1e400, "Pipe": 0, "Tower": 0, "Goblin": 0, "Sword": 0, "IQ": 0}})");
  assets.Write("data/services.json", R"({"internetCheck": {"pingTimeoutSeconds": -1e400}})");
  LevelCheck::Report r = LevelCheck::Run(assets.Root());
  EXPECT_TRUE(AnyContains(r.errors, "levels/Block/Level 1.json", "1e400"));
  EXPECT_TRUE(AnyContains(r.errors, "data/catalogue.json", "1e400"));
  EXPECT_TRUE(AnyContains(r.errors, "services.json", "-1e400"));
}

TEST(LevelCheck, RunsTheChecksModulesRegister) {
  TempAssets assets;
  assets.Write("recipes/a.json", R"({})");
  // A check for a folder's files gets each file's relative path and returns finished error lines,
  // here "recipes/a.json: /x: bad". A folder check, registered below, returns lines the same way,
  // though no file is behind them.
  AssetCheck::Register("recipes", [](const std::string& rel) { return std::vector<std::string>{rel + ": /x: bad"}; });
  AssetCheck::RegisterFolderCheck("counts", [](const std::string&) { return std::vector<std::string>{"counts: off"}; });
  LevelCheck::Report r = LevelCheck::Run(assets.Root());
  EXPECT_TRUE(AnyContains(r.errors, "recipes/a.json", "/x: bad"));
  EXPECT_TRUE(AnyContains(r.errors, "counts", "off"));
}

// A sprite's sidecar is checked on its own and must sit beside its art.
TEST(LevelCheck, SpriteSidecarsAreCheckedByField) {
  TempAssets assets;
  assets.Write("art/good.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)");
  assets.Write("art/good.sprite.json", R"({"pivot": [0.5, 1]})");
  assets.Write("art/bent.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)");
  // A pivot needs two numbers, as in the good sidecar; one alone is reported at /pivot.
  assets.Write("art/bent.sprite.json", R"({"pivot": [0.5]})");
  // Its pivot is valid, so the only thing wrong is that no lost.svg lies beside it.
  assets.Write("art/lost.sprite.json", R"({"pivot": [0.5, 0.5]})");
  LevelCheck::Report r = LevelCheck::Run(assets.Root());
  EXPECT_FALSE(AnyContains(r.errors, "art/good.sprite.json", ""));
  EXPECT_TRUE(AnyContains(r.errors, "art/bent.sprite.json", "/pivot"));
  EXPECT_TRUE(AnyContains(r.errors, "art/lost.sprite.json", "no art/lost.svg"));
  // Sidecars and art must both be claimed by a checker, or the folder would draw this warning.
  EXPECT_FALSE(AnyContains(r.warnings, "art/", "no checker"));
}

// A clip file is read as the animator reads it: a bad one is named with its field.
TEST(LevelCheck, ClipFilesAreCheckedByField) {
  TempAssets assets;
  assets.Write("clips/good.json", R"({"clips": [{"name": "wave", "tracks": [{"target": "Arm",
      "rotation": [{"time": 0, "value": 0}, {"time": 0.5, "value": 40, "curve": "ease"}]}]}]})");
  // A track's "active" key does not take text. The path in the error counts from 0 at every level:
  // first clip, first track, first key, then its value.
  assets.Write("clips/bad.json", R"({"clips": [{"name": "wave", "tracks": [{"target": "Arm",
      "active": [{"time": 0, "value": "yes"}]}]}]})");
  assets.Write("data/catalogue.json",
               R"({"missionRounds": [], "levelCounts": {"Block": 0, "Pipe": 0, "Tower": 0, "Goblin": 0, "Sword": 0, "IQ": 0}})");
  LevelCheck::Report r = LevelCheck::Run(assets.Root());
  EXPECT_TRUE(AnyContains(r.errors, "clips/bad.json", "/clips/0/tracks/0/active/0/value"));
  EXPECT_FALSE(AnyContains(r.errors, "clips/good.json", ""));
  EXPECT_FALSE(AnyContains(r.warnings, "clips/", "no checker"));
}
