/*
 * Reads the shop catalogue strictly and checks it against the other assets. Read parses the file
 * and passes each entry to ReadItem, collecting errors as it goes so that one run reports as many
 * as it can. Shipped caches the result per assets folder for the game, while CheckAssets compares
 * a readable catalogue with the icon files and the hero skeleton. Both checks are registered
 * during static initialisation.
 */
#include "game/progress/ItemList.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/reflect/AssetCheck.h"
#include "engine/reflect/Assets.h"
#include "engine/reflect/Json.h"

namespace quill {
namespace fs = std::filesystem;

namespace {
// Indexed by item type, so the order must match type 0 for skins and type 1 for weapons.
const char* const ListNames[2] = {"skinList", "coinList"};

std::optional<qm::Json> ReadJson(const std::string& fullPath, const std::string& label, std::vector<std::string>& errors) {
  std::ifstream in(fullPath);
  if (!in) {
    errors.push_back(label + ": cannot be read");
    return std::nullopt;
  }
  try {
    return qm::Json::parse(in);
  } catch (const qm::Json::parse_error& e) {
    errors.push_back(label + ": invalid JSON at byte " + std::to_string(e.byte));
    return std::nullopt;
  }
}

// One entry; `at` is its field path ("/skinList/2").
std::optional<Item> ReadItem(const qm::Json& j, int index, int type, const std::string& at, std::vector<std::string>& errors) {
  const std::string label = std::string(ItemList::File) + ": " + at;
  if (!j.is_object()) {
    errors.push_back(label + ": expected an object");
    return std::nullopt;
  }
  static const std::set<std::string> known = {"id", "type", "isFree", "isConsume", "price", "icon", "disableIcon", "name"};
  for (auto& [key, _] : j.items())
    if (!known.count(key)) errors.push_back(label + "/" + key + ": unknown field");
  const size_t before = errors.size();
  Item item;
  // Reads a required integer. JSON 3.0 counts as a float and is refused; on an error the field
  // keeps its default.
  auto whole = [&](const char* field, int min, int& out) {
    if (!j.contains(field) || !j[field].is_number_integer() || j[field].get<long long>() < min)
      errors.push_back(label + "/" + field + ": expected a whole number, " + std::to_string(min) + " or more");
    else
      out = j[field].get<int>();
  };
  whole("id", 0, item.id);
  whole("type", 0, item.type);
  whole("price", 0, item.price);
  // Compared only when the numbers were read cleanly; otherwise a missing id, left at 0, would
  // also be reported as a mismatch.
  if (errors.size() == before) {
    // Get uses the id as an index, so an entry at position 2 with id 3 is refused.
    if (item.id != index) errors.push_back(label + "/id: is " + std::to_string(item.id) + " but the entry is number " + std::to_string(index));
    if (item.type != type) errors.push_back(label + "/type: must be " + std::to_string(type) + " in " + ListNames[type]);
  }
  // Both flags are optional and stay false when absent. The third letter, F or C, tells which
  // field to set.
  for (const char* flag : {"isFree", "isConsume"}) {
    if (!j.contains(flag)) continue;
    if (!j[flag].is_boolean())
      errors.push_back(label + "/" + flag + ": expected true or false");
    else
      (flag[2] == 'F' ? item.isFree : item.isConsume) = j[flag].get<bool>();
  }
  auto text = [&](const char* field, std::string& out) {
    if (!j.contains(field) || !j[field].is_string() || j[field].get<std::string>().empty())
      errors.push_back(label + "/" + field + ": expected a non-empty text");
    else
      out = j[field].get<std::string>();
  };
  std::string icon, disableIcon;
  text("icon", icon);
  text("disableIcon", disableIcon);
  text("name", item.name);
  item.icon = qm::AssetRef<qm::Sprite>(icon);
  item.disableIcon = qm::AssetRef<qm::Sprite>(disableIcon);
  if (errors.size() != before) return std::nullopt;
  return item;
}

// The skins of the hero skeleton and the attachments its grip ("sword" slot) can draw.
struct HeroParts {
  std::set<std::string> skins, grip;
};

HeroParts ReadHero(const std::string& assetsRoot, std::vector<std::string>& errors) {
  HeroParts parts;
  auto doc = ReadJson((fs::path(assetsRoot) / "skeletons/hero.json").string(), "skeletons/hero.json", errors);
  // Without a usable skins object the sets stay empty, and CheckAssets then reports every id as
  // missing from the skeleton.
  if (!doc || !doc->is_object() || !doc->contains("skins") || !(*doc)["skins"].is_object()) return parts;
  for (auto& [name, skin] : (*doc)["skins"].items()) {
    parts.skins.insert(name);
    // Attachments of all skins are merged, so a weapon counts as drawable when at least one skin
    // has it.
    if (skin.is_object() && skin.contains("sword") && skin["sword"].is_object())
      for (auto& [attachment, _] : skin["sword"].items()) parts.grip.insert(attachment);
  }
  return parts;
}

// The data folder is shared with the level catalogue and the service settings: this file is
// checked here and every other one is left to the check registered before.
const bool registered = [] {
  // The earlier checker is fetched and copied before Register is called under the same name; the
  // new one forwards every other file to that copy.
  const qm::AssetCheck::Checker* before = qm::AssetCheck::Find("data");
  qm::AssetCheck::Checker previous = before ? *before : qm::AssetCheck::Checker();
  qm::AssetCheck::Register("data", [previous](const std::string& rel) {
    if (rel == ItemList::File) {
      std::vector<std::string> errors;
      ItemList::Read(qm::Assets::FullPath(rel), errors);
      return errors;
    }
    return previous ? previous(rel) : std::vector<std::string>{};
  });
  qm::AssetCheck::RegisterFolderCheck("items", [](const std::string& root) { return ItemList::CheckAssets(root); });
  return true;
}();
}  // namespace

const Item* ItemList::Get(int id, int type) const {
  const std::vector<Item>& list = Get(type);
  // The sign is tested before the cast, since a negative id would turn into a huge size_t.
  return id >= 0 && static_cast<size_t>(id) < list.size() ? &list[static_cast<size_t>(id)] : nullptr;
}

std::optional<ItemList> ItemList::Read(const std::string& fullPath, std::vector<std::string>& errors) {
  const std::string label = File;
  auto doc = ReadJson(fullPath, label, errors);
  if (!doc) return std::nullopt;
  if (!doc->is_object()) {
    errors.push_back(label + ": expected an object with \"skinList\" and \"coinList\"");
    return std::nullopt;
  }
  for (auto& [key, _] : doc->items())
    if (key != ListNames[0] && key != ListNames[1]) errors.push_back(label + ": /" + key + ": unknown field");
  // Counted after the unknown top-level keys, so those are reported but do not by themselves
  // withhold the list.
  const size_t before = errors.size();
  ItemList list;
  for (int type = 0; type < 2; ++type) {
    const std::string name = ListNames[type];
    if (!doc->contains(name) || !(*doc)[name].is_array() || (*doc)[name].empty()) {
      errors.push_back(label + ": /" + name + ": expected a list of one item or more");
      // Goes on to the other list, so that its errors are reported in the same run.
      continue;
    }
    const qm::Json& entries = (*doc)[name];
    for (size_t i = 0; i < entries.size(); ++i) {
      auto item = ReadItem(entries[i], static_cast<int>(i), type, "/" + name + "/" + std::to_string(i), errors);
      if (item) (type == 0 ? list.skinList : list.coinList).push_back(*item);
    }
  }
  // One bad entry withholds the whole catalogue. If entry 1 of three were merely left out, id 2
  // would sit at index 1 and Get would return the wrong item.
  if (errors.size() != before) return std::nullopt;
  return list;
}

const ItemList& ItemList::Shipped() {
  // Map nodes do not move on insertion, so references returned for one folder stay valid when
  // another is added.
  static std::map<std::string, ItemList> byRoot;
  const std::string root = qm::Assets::Root();
  auto found = byRoot.find(root);
  if (found != byRoot.end()) return found->second;
  std::vector<std::string> errors;
  auto read = Read(qm::Assets::FullPath(File), errors);
  for (auto& e : errors) qm::Log::Error("items: " + e);
  // A failed read is cached as an empty catalogue, so its errors are logged once per folder and
  // the file is not tried again.
  return byRoot.emplace(root, read ? *read : ItemList()).first->second;
}

std::vector<std::string> ItemList::CheckAssets(const std::string& assetsRoot) {
  std::vector<std::string> errors;
  auto list = Read((fs::path(assetsRoot) / File).string(), errors);
  errors.clear();  // the file's own check reports those
  // The cross-checks need a complete list, so an unreadable catalogue yields no errors here.
  if (!list) return errors;
  const HeroParts hero = ReadHero(assetsRoot, errors);
  const std::string label = File;
  for (int type = 0; type < 2; ++type) {
    for (const Item& item : list->Get(type)) {
      const std::string at = label + ": /" + ListNames[type] + "/" + std::to_string(item.id);
      // The error_code overload makes a path that cannot be examined count as missing instead of
      // throwing.
      for (const auto* sprite : {&item.icon, &item.disableIcon})
        if (std::error_code ec; !fs::is_regular_file(fs::path(assetsRoot) / sprite->Path(), ec))
          errors.push_back(at + "/" + (sprite == &item.icon ? "icon" : "disableIcon") + ": " + sprite->Path() + " does not exist");
      // Skins are looked up by bare number and weapons with the prefix: id 3 needs skin "3" as
      // type 0, but attachment "weapon-3" as type 1.
      if (type == 0 && !hero.skins.count(std::to_string(item.id)))
        errors.push_back(at + "/id: skeletons/hero.json has no skin \"" + std::to_string(item.id) + "\"");
      if (type == 1 && !hero.grip.count(WeaponPrefix + std::to_string(item.id)))
        errors.push_back(at + "/id: skeletons/hero.json has no \"" + WeaponPrefix + std::to_string(item.id) + "\" on its sword slot");
    }
  }
  return errors;
}

}  // namespace quill
