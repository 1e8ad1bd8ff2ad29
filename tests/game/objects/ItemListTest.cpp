/*
 * Checks reading the shop catalogue, from the shipped file and from small texts written to a
 * temporary folder. A successful read gives a list that is queried by type and id; a bad text
 * gives no list and leaves messages naming the place at fault. The asset root is set first in each
 * test, since the icons named by entries are looked up there. The last test reaches the same
 * catalogue through the checker registered for the data folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/reflect/AssetCheck.h"
#include "engine/reflect/Assets.h"
#include "game/objects/ItemList.h"
#include "tests/support/TempDir.h"

using namespace quill;

namespace {

// Calls share one file name, so a new text replaces the last. The stream is a temporary that
// closes at the end of its statement, which puts the text on disk before the read.
std::optional<ItemList> ReadText(const qm::test::TempDir& dir, const std::string& text, std::vector<std::string>& errors) {
  const std::string path = dir.File("items.json");
  std::ofstream(path) << text;
  return ItemList::Read(path, errors);
}

// A valid first skin: its id 0 matches its place in the list and its type 0 matches the skin list.
const char* Entry = R"({"id": 0, "type": 0, "isFree": true, "price": 0, "icon": "art/coin.svg",
                        "disableIcon": "art/ui-icon-lock.svg", "name": "Ranger"})";

TEST(ItemList, TheShippedCatalogueSellsTheHeroSkinsAndTheWeapons) {
  qm::Assets::SetRoot(QM_ASSETS_DIR);
  std::vector<std::string> errors;
  auto list = ItemList::Read(qm::Assets::FullPath(ItemList::File), errors);
  ASSERT_TRUE(list) << (errors.empty() ? "" : errors[0]);
  // The hero skeleton holds the outfits "0" to "2": every one is on the shelf, the first free.
  ASSERT_EQ(list->Get(Item::Skin).size(), 3u);
  EXPECT_TRUE(list->Get(0, Item::Skin)->isFree);
  ASSERT_FALSE(list->Get(Item::Weapon).empty());
  for (int type : {Item::Skin, Item::Weapon}) {
    for (const Item& item : list->Get(type)) {
      SCOPED_TRACE(item.name);
      EXPECT_EQ(item.type, type);
      // Compares addresses, so the lookup must return the element in the list itself. Two entries
      // sharing an id would fail here, as one lookup can return only one of them.
      EXPECT_EQ(list->Get(item.id, type), &item);
      EXPECT_TRUE(item.isFree || item.price > 0) << "an entry on sale has a price";
    }
  }
  // Any type but the skins' means the weapons.
  EXPECT_EQ(&list->Get(7), &list->Get(Item::Weapon));
  // An id past the end or below zero gives null rather than a neighbouring entry.
  EXPECT_EQ(list->Get(99, Item::Skin), nullptr);
  EXPECT_EQ(list->Get(-1, Item::Weapon), nullptr);
}

TEST(ItemList, TheLevelCheckNamesTheFieldOfABadEntry) {
  qm::Assets::SetRoot(QM_ASSETS_DIR);
  qm::test::TempDir dir;
  const std::string good = std::string(R"({"skinList": [)") + Entry + R"(], "coinList": []})";
  std::vector<std::string> none;
  EXPECT_TRUE(ReadText(dir, good, none));
  EXPECT_TRUE(none.empty());
  struct Case {
    const char* text;
    const char* expected;
  };
  // Expected texts give list, index and field, so /skinList/0/price is the price of the first
  // skin. An entry's id must equal its index, and entries of coinList must have type 1. The case
  // with "yes" for isFree also has an empty name, but only the isFree message is looked for.
  const Case cases[] = {
      {R"({"skinList": [], "coinList": [], "gems": []})", "/gems: unknown field"},
      {R"({"coinList": []})", "/skinList: expected a list"},
      {R"({"skinList": [{"id": 0, "type": 0, "isFree": true, "price": -5, "icon": "art/coin.svg", "disableIcon": "art/coin.svg", "name": "A"}], "coinList": []})",
       "/skinList/0/price: expected a whole number"},
      {R"({"skinList": [{"id": 1, "type": 0, "isFree": true, "price": 0, "icon": "art/coin.svg", "disableIcon": "art/coin.svg", "name": "A"}], "coinList": []})",
       "/skinList/0/id: is 1 but the entry is number 0"},
      {R"({"skinList": [], "coinList": [{"id": 0, "type": 0, "isFree": true, "price": 0, "icon": "art/coin.svg", "disableIcon": "art/coin.svg", "name": "A"}]})",
       "/coinList/0/type: expected 1"},
      {R"({"skinList": [{"id": 0, "type": 0, "isFree": true, "price": 0, "icon": "art/nothing.svg", "disableIcon": "art/coin.svg", "name": "A"}], "coinList": []})",
       "art/nothing.svg is not a picture"},
      {R"({"skinList": [{"id": 0, "type": 0, "isFree": "yes", "price": 0, "icon": "art/coin.svg", "disableIcon": "art/coin.svg", "name": ""}], "coinList": []})",
       "/skinList/0/isFree: expected true or false"},
      {R"({"skinList": [)", "invalid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh list per case keeps one case's message from satisfying another.
    std::vector<std::string> errors;
    EXPECT_FALSE(ReadText(dir, c.text, errors));
    bool found = false;
    // One message must both contain the expected text and begin with the catalogue's asset path,
    // even though the text was read from the temporary folder.
    for (const std::string& e : errors) found = found || (e.find(c.expected) != std::string::npos && e.find(ItemList::File) == 0);
    EXPECT_TRUE(found) << (errors.empty() ? "no error" : errors[0]);
  }
}

TEST(ItemList, TheDataFolderCheckReadsTheCatalogueAndStillKnowsTheOtherFiles) {
  qm::Assets::SetRoot(QM_ASSETS_DIR);
  const qm::AssetCheck::Checker* check = qm::AssetCheck::Find("data");
  ASSERT_TRUE(check);
  for (const char* file : {"data/items.json", "data/catalogue.json", "data/services.json"})
    EXPECT_TRUE((*check)(file).empty()) << file;
  // An empty result means the file passed; a name the check does not know must give at least one
  // error.
  EXPECT_FALSE((*check)("data/stray.json").empty());
}

}  // namespace
