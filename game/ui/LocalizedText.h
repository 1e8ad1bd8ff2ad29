#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/i18n/Localization.h"

namespace quill {

// An authored label in the player's language: the text at `key` in the language's font,
// rewritten whenever the language changes. `prefix` and `suffix` frame it (an icon tag, a
// colon) without being translated.
class LocalizedText : public qm::Component {
 public:
  std::string key;
  std::string prefix, suffix;

  void Awake() override;
  void OnEnable() override { Refresh(); }
  void OnDestroy() override;
  void Refresh();

 private:
  qm::Localization::ListenerId listener = 0;
};

}  // namespace quill
