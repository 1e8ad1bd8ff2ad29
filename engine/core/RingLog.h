#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace qm {

// The newest `capacity` entries of a log that a long session would otherwise grow without
// end (sounds played, analytics events asked for): older entries give way, oldest first.
// Reads as a sequence, oldest to newest.
template <class T>
class RingLog {
 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;
    const_iterator() = default;
    const_iterator(const RingLog* l, size_t i) : log(l), index(i) {}
    reference operator*() const { return (*log)[index]; }
    pointer operator->() const { return &(*log)[index]; }
    const_iterator& operator++() {
      ++index;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator was = *this;
      ++index;
      return was;
    }
    bool operator==(const const_iterator& o) const { return index == o.index; }

   private:
    const RingLog* log = nullptr;
    size_t index = 0;
  };
  using iterator = const_iterator;
  using value_type = T;
  using size_type = size_t;

  explicit RingLog(size_t capacity) : kept(capacity > 0 ? capacity : 1) {}

  void push_back(T entry) {
    ++logged;
    if (items.size() < kept) {
      items.push_back(std::move(entry));
      return;
    }
    items[oldest] = std::move(entry);
    oldest = (oldest + 1) % kept;
  }
  void clear() {
    items.clear();
    oldest = 0;
  }

  size_t size() const { return items.size(); }
  bool empty() const { return items.empty(); }
  size_t capacity() const { return kept; }
  // Every entry ever logged, the ones given way included.
  uint64_t loggedCount() const { return logged; }
  const T& operator[](size_t i) const { return items[(oldest + i) % items.size()]; }
  const T& front() const { return (*this)[0]; }
  const T& back() const { return (*this)[items.size() - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, items.size()}; }

  std::vector<T> ToVector() const { return {begin(), end()}; }
  friend bool operator==(const RingLog& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < b.size(); ++i)
      if (!(a[i] == b[i])) return false;
    return true;
  }

 private:
  size_t kept;
  std::vector<T> items;
  size_t oldest = 0;  // where the oldest entry sits once the log is full
  uint64_t logged = 0;
};

}  // namespace qm
