/*
 * Fills the language list, puts the saved language in force and keeps the current one highlighted.
 * PostInit builds the map from language code to label that UpdateSelected later recolours.
 */
#include "game/ui/LanguagePanel.h"

#include "engine/i18n/Localization.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/SettingPanel.h"

namespace quill {
QM_FIELDS_DERIVED(LanguagePanel, Panel, texts, dim, defC, pickC)
QM_METHODS(LanguagePanel, Select)

void LanguagePanel::PostInit() {
  Instance = this;
  auto& loc = qm::Localization::Default();
  const auto& languages = loc.languages();
  dict.clear();
  // Labels and languages are paired by position, and the shorter list sets the limit. A missing
  // label leaves its language out of the map.
  for (size_t i = 0; i < texts.size() && i < languages.size(); ++i) {
    if (!texts[i]) continue;
    texts[i]->text = languages[i].name;
    texts[i]->font = languages[i].font;
    dict[languages[i].code] = texts[i];
  }
  const std::string saved = SettingPanel::Language();
  if (saved != loc.language()) loc.SetLanguage(saved);
  UpdateSelected();
}

void LanguagePanel::SetUp(bool isFirst) {
  first = isFirst;
  UpdateSelected();
  if (!first) AnalyticsManager::Log("Panel_LanguageOpen");
  SetActive(dim, !(SettingPanel::Instance && SettingPanel::Instance->IsShowing()));
  Show();
}

void LanguagePanel::UpdateSelected() {
  // The previous pick is not remembered, so the labels are reset first. A saved code that is not
  // in the map leaves none highlighted.
  for (auto& [code, text] : dict)
    if (text) text->color = defC;
  if (auto it = dict.find(SettingPanel::Language()); it != dict.end() && it->second) it->second->color = pickC;
}

void LanguagePanel::Select(const std::string& key) {
  // Saved before UpdateSelected, which asks SettingPanel::Language() for the pick instead of
  // taking the key.
  qm::KeyValueStore::Default().SetString("Language", key);
  qm::Localization::Default().SetLanguage(key);
  UpdateSelected();
  AnalyticsManager::Log("Panel_LanguageSwitch_" + key);
}

}  // namespace quill
