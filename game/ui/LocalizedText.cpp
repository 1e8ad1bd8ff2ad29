/*
 * Writes the translated text for a key into the Text component on the same object, each time it is
 * enabled and on language changes between Awake and OnDestroy.
 */
#include "game/ui/LocalizedText.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"

namespace quill {
QM_FIELDS(LocalizedText, key, prefix, suffix)

void LocalizedText::Awake() {
  listener = qm::Localization::Default().AddListener([this] { Refresh(); });
}

void LocalizedText::OnDestroy() { qm::Localization::Default().RemoveListener(listener); }

void LocalizedText::Refresh() {
  auto* text = gameObject->GetComponent<qm::Text>();
  // An empty key leaves the authored text alone.
  if (!text || key.empty()) return;
  auto& loc = qm::Localization::Default();
  text->text = prefix + loc.Get(key) + suffix;
  const std::string font = loc.CurrentFont();
  if (!font.empty()) text->font = font;
}

}  // namespace quill
