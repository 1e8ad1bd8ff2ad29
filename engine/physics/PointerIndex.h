#pragma once
#include <cstdint>
#include <vector>

namespace qm {

// Pointer → small index, open addressing with linear probing. Box2D calls back once per
// contact point per step, so this lookup sits on the hot path: no node allocations and a
// single cache line in the common case.
class PointerIndex {
 public:
  static constexpr uint32_t None = 0xffffffffu;

  explicit PointerIndex(size_t capacity = 1024) { Resize(capacity); }

  uint32_t Find(const void* key) const {
    for (size_t i = Slot(key);; i = (i + 1) & mask) {
      if (slots[i].key == key) return slots[i].value;
      if (!slots[i].key) return None;
    }
  }

  void Insert(const void* key, uint32_t value) {
    if ((count + 1) * 2 > slots.size()) Resize(slots.size() * 2);
    size_t i = Slot(key);
    while (slots[i].key && slots[i].key != key) i = (i + 1) & mask;
    if (!slots[i].key) ++count;
    slots[i] = {key, value};
  }

  void Erase(const void* key) {
    size_t i = Slot(key);
    while (slots[i].key != key) {
      if (!slots[i].key) return;
      i = (i + 1) & mask;
    }
    // Shift later members of the probe run back so lookups never stop at a hole.
    for (size_t j = (i + 1) & mask; slots[j].key; j = (j + 1) & mask) {
      size_t home = Slot(slots[j].key);
      bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
      if (!between) {
        slots[i] = slots[j];
        i = j;
      }
    }
    slots[i] = {};
    --count;
  }

  size_t size() const { return count; }

 private:
  struct Entry {
    const void* key = nullptr;
    uint32_t value = 0;
  };
  size_t Slot(const void* key) const {
    auto h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 32) & mask;
  }
  void Resize(size_t capacity) {
    size_t n = 16;
    while (n < capacity) n *= 2;
    std::vector<Entry> old = std::move(slots);
    slots.assign(n, Entry{});
    mask = n - 1;
    count = 0;
    for (const Entry& e : old)
      if (e.key) Insert(e.key, e.value);
  }

  std::vector<Entry> slots;
  size_t mask = 0;
  size_t count = 0;
};

}  // namespace qm
