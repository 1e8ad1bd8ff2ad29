/*
 * Checks that what the shop sells can be drawn on the hero, first for the shipped catalogue and
 * then for an invented one with ids the skeleton lacks. The second test builds an asset folder of
 * its own, with links to the real skeletons and art, so only the item list differs. The asset root
 * is shared by the whole process, so each test sets it before reading.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../GameTestSupport.h"
#include "engine/reflect/Assets.h"
#include "game/objects/ItemList.h"

using namespace quill;

namespace {

// Everything except id and type is the same valid data, so an error about an entry can only come
// from its id.
std::string Entry(int id, int type) {
  return R"({"id": )" + std::to_string(id) + R"(, "type": )" + std::to_string(type) +
         R"(, "isFree": false, "price": 10, "icon": "art/coin.svg", "disableIcon": "art/coin.svg", "name": "/Shop/Sword"})";
}

// The shipped catalogue reads, and every skin and weapon it sells can be drawn on the hero.
TEST(ItemList, TheShippedCatalogueHasSixSkinsAndEveryItemCanBeDrawn) {
  qm::Assets::SetRoot(QM_ASSETS_DIR);
  std::vector<std::string> errors;
  auto list = ItemList::Read(std::string(QM_ASSETS_DIR) + "/" + ItemList::File, errors);
  // The message is built only on failure, and the test for an empty list keeps front() from being
  // called on nothing.
  ASSERT_TRUE(list) << (errors.empty() ? "" : errors.front());
  EXPECT_GE(list->skinList.size(), 6u);
  EXPECT_FALSE(list->coinList.empty());
  for (const std::string& e : ItemList::CheckAssets(QM_ASSETS_DIR)) ADD_FAILURE() << e;
}

// A skin the hero skeleton lacks, or a weapon it cannot hold, is caught before the game runs.
TEST(ItemList, AnItemTheHeroCannotWearIsReported) {
  qm::test::TempDir dir;
  namespace fs = std::filesystem;
  fs::create_directories(dir.path / "data");
  fs::create_directory_symlink(fs::path(QM_ASSETS_DIR) / "skeletons", dir.path / "skeletons");
  fs::create_directory_symlink(fs::path(QM_ASSETS_DIR) / "art", dir.path / "art");
  std::string skins, weapons;
  // The separator goes before every entry but the first, which keeps the JSON array valid.
  for (int i = 0; i < 40; ++i) skins += (i ? ", " : "") + Entry(i, 0);
  for (int i = 0; i < 10; ++i) weapons += (i ? ", " : "") + Entry(i, 1);
  qm::Assets::SetRoot(dir.path.string());
  std::ofstream(dir.path / "data" / "items.json") << R"({"skinList": [)" << skins << R"(], "coinList": [)" << weapons << "]}";
  const auto errors = ItemList::CheckAssets(dir.path.string());
  auto has = [&](const std::string& part) {
    for (const auto& e : errors)
      if (e.find(part) != std::string::npos) return true;
    return false;
  };
  // Ids run from 0 in list order, so the index in the reported path equals the id.
  EXPECT_TRUE(has("/skinList/39/id: skeletons/hero.json has no skin \"39\""));
  EXPECT_TRUE(has("/coinList/9/id: skeletons/hero.json has no \"weapon-9\" on its sword slot"));
  EXPECT_FALSE(has("/skinList/0/")) << "skin 0 exists";
  EXPECT_FALSE(has("/coinList/0/")) << "so does the plain sword";
  // Later tests in the same process would otherwise look for assets in the temporary folder.
  qm::Assets::SetRoot(QM_ASSETS_DIR);
}

}  // namespace
