#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/i18n/Localization.h"
#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/Notification.h"
#include "game/ui/Panel.h"

namespace quill {

// The settings screen, and in a level the pause screen: effects, music, vibration and low
// quality, the version and the language with its flag, and the way home. Effect-heavy pieces
// read `isLowSettings` and listen to `onChangedListener`.
class SettingPanel : public Panel {
 public:
  static inline SettingPanel* Instance = nullptr;
  static inline Notification<> onChangedListener;

  qm::ObjectRef<qm::GameObject> muteObj, unmuteObj, muteMusicObj, unmuteMusicObj, vibrationObj, unVibrationObj, lowObj,
      highObj;
  qm::ObjectRef<qm::Text> version, langText;
  qm::ObjectRef<qm::GameObject> homeObj;  // the way home, offered only over a level
  qm::ObjectRef<qm::Image> flagImg;
  std::vector<qm::AssetRef<qm::Sprite>> flagSprites;  // one per language, in the order of `keys`
  std::vector<std::string> keys;                      // the shipped languages' codes
  std::string appVersion = "1.0.0";
  std::map<std::string, std::shared_ptr<qm::Sprite>> flagDict;
  bool isSFXEnabled = true;
  bool isLowSettings = false;

  void PostInit() override;
  // Prepared (and listening) before it ever wakes, so it lets go in its destructor.
  ~SettingPanel() override;
  void OnLanguageChanged();
  void Sound();
  void Music();
  void Vibration();
  void LowSettings();
  void SetUp();
  void Deactive() override;
  void ShowAfterAd() override { Show(); }
  void ToHome();
  void OpenLanguage();

  static std::string Language();

 private:
  void ShowMarkers();
  qm::Localization::ListenerId languageListener = 0;
};

}  // namespace quill
