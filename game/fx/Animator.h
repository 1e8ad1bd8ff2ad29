#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace quill {

// A piece's keyframe animations, driven by named triggers ("Active", "Close").
class Animator : public qm::Component {
 public:
  void SetTrigger(const std::string& name) { triggers.push_back(name); }
  std::vector<std::string> triggers;
};

}  // namespace quill
