#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/objects/Item.h"

namespace quill {

// What the shop sells, assets/data/items.json: the hero skins and the weapons, each list in
// id order (an entry's id is its place in the list):
//   {"skinList": [{"id": 0, "type": 0, "isFree": true, "price": 0, "icon": "art/….svg",
//                  "disableIcon": "art/….svg", "name": "Ranger"}, …],
//    "coinList": [{"id": 0, "type": 1, …}, …]}
class ItemList {
 public:
  static constexpr const char* File = "data/items.json";

  std::vector<Item> skinList;
  std::vector<Item> coinList;  // the weapons

  // The skins for type 0, the weapons for any other type.
  const std::vector<Item>& Get(int type) const;
  // Entry `id` of that list, or nothing when the list has no such entry.
  const Item* Get(int id, int type) const;

  // The catalogue at `fullPath`, or nothing with one line per problem in `errors`.
  static std::optional<ItemList> Read(const std::string& fullPath, std::vector<std::string>& errors);
  // The shipped catalogue, read once at first use (empty lists, logged, if unreadable).
  static const ItemList& Shipped();
};

}  // namespace quill
