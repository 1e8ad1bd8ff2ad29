#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace qm {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace qm

namespace quill {

// The one loading screen of the game: the castle, the title, a turning spinner, the label and
// the bar. The loading scene and the game scene show the same prefab, and the spinner's turn
// is shared between them, so the switch from one scene to the other does not show: the player
// sees a single screen that keeps moving until the home screen or the level is ready. It also
// covers a level change, drawn over the HUD so that nothing shows through it.
class LoadingScreen : public qm::Component {
 public:
  qm::ObjectRef<qm::CanvasGroup> group;  // the whole screen's opacity
  qm::ObjectRef<qm::Transform> spinner;
  qm::ObjectRef<qm::Image> bar;          // the bar's fill
  qm::ObjectRef<qm::Text> label;         // cycles its dots when set (the loading scene's loader drives its own)
  // The logo's badge bobs and its quill sways as the loading scene's logo skeleton does at rest.
  qm::ObjectRef<qm::RectTransform> logo;
  qm::ObjectRef<qm::Transform> quill;
  std::string loadingKey = "/Common/Loading";
  float spinSpeed = 300;  // degrees per second, clockwise

  // Where the spinner stands: kept across the scene switch.
  static inline float SpinAngle = 0;
  // The logo's sway clock, shared the same way.
  static inline float LogoClock = 0;
  static constexpr float DotTime = 0.15f;

  // "LOADING", "LOADING.", … "LOADING..", "LOADING." in turn, DotTime each, by the time shown.
  static std::string Label(const std::string& word, float seconds);

  void OnEnable() override;
  void Update() override;

  void SetAlpha(float alpha);
  float Alpha() const;
  void SetProgress(float fill);
  // While it blocks, presses stop at the screen; a screen fading out lets them through.
  void SetBlocking(bool isBlocking);

 private:
  float shown = 0;  // seconds on screen, real time
  qm::Vec2 logoRest{};
  float quillRest = 0;
  bool hasRest = false;
  void Spin(float seconds);
  void Sway(float seconds);
};

}  // namespace quill
