/*
 * Reads the shop catalogue from JSON and checks it strictly, gathering every problem it can find
 * instead of stopping at the first. Read parses the file and hands each of the two lists to
 * ReadList, and a single new error makes it refuse the whole catalogue. The same Read serves the
 * asset check registered at program start and Shipped, which keeps the result for the rest of the
 * run.
 */
#include "game/objects/ItemList.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/reflect/AssetCheck.h"
#include "engine/reflect/Assets.h"
#include "engine/reflect/Json.h"

namespace quill {
namespace fs = std::filesystem;

namespace {

// The complete set of allowed keys; a new field must be added here too, or ReadList reports it as
// unknown.
const char* const Fields[] = {"id", "type", "isFree", "price", "icon", "disableIcon", "name"};

// The path must begin with "art/" and name an existing regular file; the error code keeps a failed
// lookup from throwing, so it counts as false.
bool IsArtPath(const std::string& path) {
  if (path.rfind("art/", 0) != 0) return false;
  std::error_code ec;
  return fs::is_regular_file(qm::Assets::FullPath(path), ec);
}

// One list of the file; `type` is the type every entry of it must carry.
std::vector<Item> ReadList(const qm::Json& doc, const std::string& key, int type, const std::string& label,
                           std::vector<std::string>& errors) {
  std::vector<Item> out;
  const std::string where = label + ": /" + key;
  if (!doc.contains(key) || !doc[key].is_array()) {
    errors.push_back(where + ": expected a list of shop entries");
    return out;
  }
  const qm::Json& list = doc[key];
  for (size_t i = 0; i < list.size(); ++i) {
    const qm::Json& e = list[i];
    const std::string at = where + "/" + std::to_string(i);
    if (!e.is_object()) {
      // Skipping an entry shifts the later ones in `out`, which does no harm because the error
      // makes Read drop the list.
      errors.push_back(at + ": expected an object");
      continue;
    }
    for (auto& [field, _] : e.items()) {
      bool known = false;
      for (const char* f : Fields) known = known || field == f;
      if (!known) errors.push_back(at + "/" + field + ": unknown field");
    }
    Item item;
    // Stores the value only when it passes; otherwise the item keeps its default and an error is
    // added. A number written as 2.0 is not an integer to the parser and is refused.
    auto whole = [&](const char* field, int& into, int low) {
      if (!e.contains(field) || !e[field].is_number_integer() || e[field].get<int>() < low)
        errors.push_back(at + "/" + field + ": expected a whole number, " + std::to_string(low) + " or more");
      else
        into = e[field].get<int>();
    };
    auto text = [&](const char* field, std::string& into) {
      if (!e.contains(field) || !e[field].is_string() || e[field].get<std::string>().empty())
        errors.push_back(at + "/" + field + ": expected a text that is not empty");
      else
        into = e[field].get<std::string>();
    };
    whole("id", item.id, 0);
    whole("type", item.type, 0);
    whole("price", item.price, 0);
    text("icon", item.icon);
    text("disableIcon", item.disableIcon);
    text("name", item.name);
    if (!e.contains("isFree") || !e["isFree"].is_boolean())
      errors.push_back(at + "/isFree: expected true or false");
    else
      item.isFree = e["isFree"].get<bool>();
    // ItemList::Get finds an entry by position, so an id must equal its index: id 3 at index 2 is
    // an error. A missing or non-integer id was reported above and is not reported twice.
    if (e.contains("id") && e["id"].is_number_integer() && item.id != static_cast<int>(i))
      errors.push_back(at + "/id: is " + std::to_string(item.id) + " but the entry is number " + std::to_string(i) +
                       " of its list");
    if (e.contains("type") && e["type"].is_number_integer() && item.type != type)
      errors.push_back(at + "/type: expected " + std::to_string(type) + " in " + key);
    // Empty paths are skipped here, since `text` has already reported them.
    for (const std::string* art : {&item.icon, &item.disableIcon})
      if (!art->empty() && !IsArtPath(*art)) errors.push_back(at + ": " + *art + " is not a picture under art/");
    out.push_back(item);
  }
  return out;
}

// The data folder is shared with other files: this one is checked here, every other one by
// the check registered before.
const bool registered = [] {
  // The earlier checker is copied before registering, so the new one can still call it once it has
  // taken its place under "data".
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
  return true;
}();

}  // namespace

const std::vector<Item>& ItemList::Get(int type) const { return type == Item::Skin ? skinList : coinList; }

const Item* ItemList::Get(int id, int type) const {
  const std::vector<Item>& list = Get(type);
  // Ids run from 0 to size - 1; the pointer returned below points into the list and lasts only as
  // long as that list is unchanged.
  if (id < 0 || static_cast<size_t>(id) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(id)];
}

std::optional<ItemList> ItemList::Read(const std::string& fullPath, std::vector<std::string>& errors) {
  const std::string label = File;
  std::ifstream in(fullPath);
  if (!in) {
    errors.push_back(label + ": cannot be read");
    return std::nullopt;
  }
  qm::Json doc;
  try {
    doc = qm::Json::parse(in);
  } catch (const qm::Json::parse_error& e) {
    errors.push_back(label + ": invalid JSON at byte " + std::to_string(e.byte));
    return std::nullopt;
  }
  if (!doc.is_object()) {
    errors.push_back(label + ": expected an object with \"skinList\" and \"coinList\"");
    return std::nullopt;
  }
  // The caller's `errors` may already hold entries, so success is judged by whether the count has
  // grown.
  const size_t before = errors.size();
  for (auto& [key, _] : doc.items())
    if (key != "skinList" && key != "coinList") errors.push_back(label + ": /" + key + ": unknown field");
  ItemList list;
  // Both lists are read even if the first has errors, so one run reports the problems of both.
  list.skinList = ReadList(doc, "skinList", Item::Skin, label, errors);
  list.coinList = ReadList(doc, "coinList", Item::Weapon, label, errors);
  if (errors.size() != before) return std::nullopt;
  return list;
}

const ItemList& ItemList::Shipped() {
  // A static local is set up on the first call only, so a failed read is kept as empty lists and
  // is not tried again.
  static const ItemList shipped = [] {
    std::vector<std::string> errors;
    if (auto list = Read(qm::Assets::FullPath(File), errors)) return *list;
    for (const std::string& e : errors) qm::Log::Error("shop items: " + e);
    return ItemList();
  }();
  return shipped;
}

}  // namespace quill
