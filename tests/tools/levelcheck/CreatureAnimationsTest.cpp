/*
 * Checks that LevelCheck refuses a creature prefab whose skeleton lacks an animation the creature
 * plays. For each case CreatureAssets builds a temporary asset root holding a shipped prefab and a
 * variant of it with another skeleton. LevelCheck then runs over that root, and Count looks
 * through its errors for the variant's file and the missing animation.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/reflect/Assets.h"
#include "tools/levelcheck/LevelCheck.h"

using namespace qm;

namespace {

// A copy of the shipped assets' art, skeletons and sounds, with prefabs of the test's own.
class CreatureAssets {
 public:
  // The process id keeps test programs running at the same time out of each other's folders. The
  // large shared folders are linked, not copied, so writing below them would change the shipped
  // assets.
  CreatureAssets() : dir(std::filesystem::temp_directory_path() / ("qm-creatures-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir / "prefabs");
    for (const char* shared : {"art", "skeletons", "audio"})
      std::filesystem::create_directory_symlink(std::filesystem::path(QM_ASSETS_DIR) / shared, dir / shared);
    previous = Assets::Root();
  }
  ~CreatureAssets() {
    Assets::SetRoot(previous);
    // Removes the links themselves and does not follow them, so the shipped art, skeletons and
    // audio stay.
    std::filesystem::remove_all(dir);
  }
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  // A shipped creature prefab with its skeleton swapped for another.
  void Creature(const std::string& name, const std::string& prefab, const std::string& type, const std::string& skeleton) {
    std::ifstream in(std::filesystem::path(QM_ASSETS_DIR) / "prefabs" / prefab);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The shipped prefab is written unchanged because the variant names it as its base. For the
    // first case, goblin_as_thief.json points to prefabs/goblin.json and overrides only its name
    // and skeleton.
    Write("prefabs/" + prefab, text);
    Write("prefabs/" + name, R"({"prefab": "prefabs/)" + prefab + R"(", "name": "Renamed", "components": [
      {"type": "SkeletonAnimation", "skeletonData": ")" + skeleton + R"("}, {"type": ")" + type + R"("}]})");
  }
  std::string Root() const { return dir.string(); }

 private:
  std::filesystem::path dir;
  std::string previous;
};

// Each comparison yields 0 or 1, so a line counts once however often it holds the two texts.
int Count(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
  int n = 0;
  for (auto& l : lines) n += l.find(a) != std::string::npos && l.find(b) != std::string::npos;
  return n;
}

}  // namespace

TEST(CreatureAnimations, ACreatureWhoseSkeletonLacksAnAnimationItPlaysIsRefused) {
  struct Case {
    const char* file;
    const char* prefab;
    const char* type;
    const char* skeleton;
    const char* missing;  // one animation its rules play that the other skeleton lacks
  };
  const Case cases[] = {
      {"goblin_as_thief.json", "goblin.json", "Goblin", "skeletons/goblin_thief.json", "walk2"},
      {"princess_as_goblin.json", "princess.json", "Princess", "skeletons/goblin.json", "thaoxich"},
      {"medusa_as_princess.json", "medusa.json", "Medusa", "skeletons/princess.json", "map22/lv3_attack"},
      {"spider_as_plant.json", "spider.json", "Spider", "skeletons/plant.json", "thoimien"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Built inside the loop, so its destructor clears the folder before the next case reuses the
    // same path.
    CreatureAssets assets;
    assets.Creature(c.file, c.prefab, c.type, c.skeleton);
    LevelCheck::Report r = LevelCheck::Run(assets.Root());
    const std::string file = std::string("prefabs/") + c.file;
    // The quotes stop a longer animation name from matching, and exactly one error means it is
    // reported once per prefab.
    EXPECT_EQ(Count(r.errors, file, std::string("'") + c.missing + "'"), 1) << ::testing::PrintToString(r.errors);
    // The shipped prefab beside it, with its own skeleton, passes.
    EXPECT_EQ(Count(r.errors, std::string("prefabs/") + c.prefab + ":", "animation"), 0);
  }
}
