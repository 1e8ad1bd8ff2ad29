/*
 * Converts between objects and textual paths. Make climbs from the target to the root and writes
 * an index only where siblings share a name; Resolve walks such a path back down, counting
 * same-named children in the same order. A path therefore holds only while those siblings keep
 * their order.
 */
#include "engine/reflect/ObjectPath.h"

#include <vector>

#include "engine/core/GameObject.h"

namespace qm {

namespace {
// Splits "Pin[2]" into "Pin" and 2; a plain name has index 0.
bool SplitSegment(const std::string& seg, std::string& name, int& index) {
  index = 0;
  name = seg;
  // Anything that is not a name followed by digits in brackets stays a plain name, such as "[2]"
  // or "Pin[x]".
  if (seg.size() >= 3 && seg.back() == ']') {
    size_t open = seg.rfind('[');
    if (open == std::string::npos || open == 0) return true;
    std::string digits = seg.substr(open + 1, seg.size() - open - 2);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return true;
    name = seg.substr(0, open);
    index = std::stoi(digits);
  }
  return true;
}
}  // namespace

GameObject* ObjectPath::Resolve(GameObject* root, const std::string& path) {
  if (!root) return nullptr;
  if (path == "." || path.empty()) return root;
  GameObject* cur = root;
  size_t start = 0;
  // Empty segments are skipped, so "A//B" equals "A/B" and a trailing slash is harmless.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (seg == "..") {
      // This may climb above the starting root, and fails only where there is no parent.
      cur = cur->parent();
      if (!cur) return nullptr;
    } else if (!seg.empty() && seg != ".") {
      std::string name;
      int index;
      SplitSegment(seg, name, index);
      GameObject* next = nullptr;
      int seen = 0;
      for (int i = 0; i < cur->childCount(); ++i) {
        GameObject* ch = cur->GetChild(i);
        if (ch->name != name) continue;
        // For "Pin[2]" the first two matches raise seen to 2, and the third is taken.
        if (seen++ == index) { next = ch; break; }
      }
      // A child literally named "Pin[2]" still resolves.
      if (!next && name != seg) next = cur->FindChild(seg);
      if (!next) return nullptr;
      cur = next;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return cur;
}

std::string ObjectPath::Make(const GameObject* root, const GameObject* target) {
  if (!root || !target) return "";
  if (root == target) return ".";
  std::vector<std::string> segs;
  for (const GameObject* g = target; g != root; g = g->parent()) {
    const GameObject* p = g->parent();
    if (!p) return "";
    // With three children named "Pin", the second gets index 1 and count 3, hence "Pin[1]".
    int index = 0, count = 0;
    for (int i = 0; i < p->childCount(); ++i) {
      const GameObject* ch = p->GetChild(i);
      if (ch->name != g->name) continue;
      if (ch == g) index = count;
      ++count;
    }
    segs.push_back(count > 1 ? g->name + "[" + std::to_string(index) + "]" : g->name);
  }
  std::string out;
  for (auto it = segs.rbegin(); it != segs.rend(); ++it) out += (out.empty() ? "" : "/") + *it;
  return out;
}

}  // namespace qm
