/*
 * Keeps groups, channels and notifications in maps keyed by id, so registering or putting an id
 * again overwrites the earlier entry. Firing is driven by the caller: TakeFired compares fire
 * times with the time it is given, and Sorted only copies what remains. ToJson and FromJson carry
 * all three maps through text, with fire times as ISO strings.
 */
#include "engine/platform/services/NotificationSchedule.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace qm {

// The result comes in id order, not fire order, because the map is walked by key. An entry due at
// 10:00 is taken when `now` is exactly 10:00.
std::vector<ScheduledNotification> NotificationSchedule::TakeFired(DateTime now) {
  std::vector<ScheduledNotification> fired;
  for (auto it = notifications.begin(); it != notifications.end();) {
    if (it->second.fireTime <= now) {
      fired.push_back(it->second);
      // erase returns the next element; advancing the erased iterator would be undefined.
      it = notifications.erase(it);
    } else {
      ++it;
    }
  }
  return fired;
}

std::vector<ScheduledNotification> NotificationSchedule::Sorted() const {
  std::vector<ScheduledNotification> all;
  for (const auto& [id, n] : notifications) all.push_back(n);
  // The copies start in id order and a stable sort keeps it for equal times: ids 7 and 3, both at
  // 09:00, come out as 3, 7.
  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; });
  return all;
}

std::string NotificationSchedule::ToJson() const {
  // The arrays exist from the start, so an empty schedule still writes all three keys.
  nlohmann::json doc = {{"groups", nlohmann::json::array()},
                        {"channels", nlohmann::json::array()},
                        {"notifications", nlohmann::json::array()}};
  for (const auto& [id, g] : groups) doc["groups"].push_back({{"id", g.id}, {"name", g.name}});
  for (const auto& [id, c] : channels)
    doc["channels"].push_back({{"id", c.id},
                               {"groupId", c.groupId},
                               {"name", c.name},
                               {"description", c.description},
                               {"importance", c.importance}});
  for (const auto& [id, n] : notifications)
    doc["notifications"].push_back({{"id", n.id},
                                    {"title", n.title},
                                    {"text", n.text},
                                    {"fireTime", n.fireTime.ToIsoString()},
                                    {"extras", n.extras},
                                    {"channelId", n.channelId},
                                    {"groupId", n.groupId}});
  return doc.dump(2);
}

// Whatever was held before is dropped first, even when reading then fails.
bool NotificationSchedule::FromJson(const std::string& text) {
  *this = NotificationSchedule();
  // With exceptions turned off, malformed text yields a discarded value, tested below.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  try {
    // Entries collect in a local schedule, so a failure halfway leaves this one empty rather than
    // partly filled.
    NotificationSchedule read;
    for (const auto& g : doc.value("groups", nlohmann::json::array()))
      read.RegisterGroup({g.at("id").get<std::string>(), g.value("name", "")});
    for (const auto& c : doc.value("channels", nlohmann::json::array()))
      read.RegisterChannel({c.at("id").get<std::string>(), c.value("groupId", ""), c.value("name", ""),
                            c.value("description", ""), c.value("importance", 3)});
    for (const auto& j : doc.value("notifications", nlohmann::json::array())) {
      auto fire = DateTime::ParseIso(j.at("fireTime").get<std::string>());
      // One unreadable time rejects the whole text, as does a missing id; absent names, texts or
      // channel ids take defaults instead.
      if (!fire) return false;
      ScheduledNotification n{j.at("id").get<int>(),
                              j.value("title", ""),
                              j.value("text", ""),
                              *fire,
                              j.value("extras", std::map<std::string, std::string>()),
                              j.value("channelId", ""),
                              j.value("groupId", "")};
      read.Put(n);
    }
    *this = std::move(read);
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

}  // namespace qm
