#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../GameTestSupport.h"
#include "game/progress/ItemList.h"

using namespace quill;

namespace {

std::string Entry(int id, int type, const std::string& extra = "") {
  return R"({"id": )" + std::to_string(id) + R"(, "type": )" + std::to_string(type) +
         R"(, "price": 10, "icon": "art/coin.svg", "disableIcon": "art/coin.svg", "name": "/Shop/Sword")" + extra + "}";
}

// A catalogue file that is wrong in one way is refused with a line naming the file and the
// field, whatever is wrong.
TEST(ItemList, ABadCatalogueNamesTheFileAndTheField) {
  struct Case {
    const char* what;
    std::string text;
    const char* field;
  };
  const std::string weapons = R"("coinList": [)" + Entry(0, 1) + "]";
  const std::vector<Case> cases = {
      {"not JSON", "{", "invalid JSON"},
      {"no skins", "{" + weapons + "}", "/skinList"},
      {"an empty list", R"({"skinList": [], )" + weapons + "}", "/skinList"},
      {"ids out of order", R"({"skinList": [)" + Entry(0, 0) + ", " + Entry(2, 0) + "], " + weapons + "}", "/skinList/1/id"},
      {"a weapon among the skins", R"({"skinList": [)" + Entry(0, 1) + "], " + weapons + "}", "/skinList/0/type"},
      {"a negative price", R"({"skinList": [)" + Entry(0, 0, R"(, "price": -1)") + "], " + weapons + "}", "/skinList/0/price"},
      {"a flag that is not true or false", R"({"skinList": [)" + Entry(0, 0, R"(, "isFree": 1)") + "], " + weapons + "}",
       "/skinList/0/isFree"},
      {"a misspelt field", R"({"skinList": [)" + Entry(0, 0, R"(, "prize": 3)") + "], " + weapons + "}", "/skinList/0/prize"},
      {"no name", R"({"skinList": [{"id": 0, "type": 0, "price": 0, "icon": "a", "disableIcon": "b"}], )" + weapons + "}",
       "/skinList/0/name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qm::test::TempDir dir;
    std::ofstream(dir.File("items.json")) << c.text;
    std::vector<std::string> errors;
    EXPECT_FALSE(ItemList::Read(dir.File("items.json"), errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("data/items.json"), std::string::npos) << errors.front();
    EXPECT_NE(errors.front().find(c.field), std::string::npos) << errors.front();
  }
}

// The shipped catalogue reads, and every skin and weapon it sells can be drawn on the hero.
TEST(ItemList, TheShippedCatalogueHasSixSkinsAndEveryItemCanBeDrawn) {
  std::vector<std::string> errors;
  auto list = ItemList::Read(std::string(QM_ASSETS_DIR) + "/" + ItemList::File, errors);
  ASSERT_TRUE(list) << (errors.empty() ? "" : errors.front());
  EXPECT_GE(list->skinList.size(), 6u);
  EXPECT_FALSE(list->coinList.empty());
  EXPECT_EQ(list->Get(1, 0), &list->skinList[1]);
  EXPECT_EQ(list->Get(1, 1), &list->coinList[1]);
  EXPECT_EQ(list->Get(static_cast<int>(list->skinList.size()), 0), nullptr);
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
  for (int i = 0; i < 40; ++i) skins += (i ? ", " : "") + Entry(i, 0);
  std::ofstream(dir.path / "data" / "items.json") << R"({"skinList": [)" << skins << R"(], "coinList": [)" << Entry(0, 1)
                                                  << ", " << Entry(1, 1, R"(, "icon": "art/nowhere.svg")") << "]}";
  const auto errors = ItemList::CheckAssets(dir.path.string());
  auto has = [&](const std::string& part) {
    for (const auto& e : errors)
      if (e.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("/skinList/39/id: skeletons/hero.json has no skin \"39\""));
  EXPECT_TRUE(has("/coinList/1/icon: art/nowhere.svg does not exist"));
  EXPECT_FALSE(has("/skinList/0/")) << "skin 0 exists";
}

}  // namespace
