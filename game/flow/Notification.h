#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace quill {

// A static multicast callback on a manager class (lives changed, coins changed...). Listeners
// add themselves when they start and remove themselves when they go away; one removed while
// the notification is being raised is not called.
template <class... Args>
class Notification {
 public:
  using Id = uint64_t;
  Id Add(std::function<void(Args...)> fn) {
    listeners.push_back({nextId, std::move(fn)});
    return nextId++;
  }
  void Remove(Id id) {
    for (auto& l : listeners)
      if (l.first == id) l.second = nullptr;
    std::erase_if(listeners, [&](auto& l) { return l.first == id && depth == 0; });
  }
  void Invoke(Args... args) {
    ++depth;
    for (size_t i = 0; i < listeners.size(); ++i)
      if (listeners[i].second) {
        auto fn = listeners[i].second;
        fn(args...);
      }
    if (--depth == 0) std::erase_if(listeners, [](auto& l) { return !l.second; });
  }
  size_t Count() const {
    size_t n = 0;
    for (auto& l : listeners) n += l.second ? 1 : 0;
    return n;
  }
  void Clear() { listeners.clear(); }

 private:
  std::vector<std::pair<Id, std::function<void(Args...)>>> listeners;
  Id nextId = 1;
  int depth = 0;
};

}  // namespace quill
