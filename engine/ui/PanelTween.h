#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/ActionList.h"

namespace qm {

class CanvasGroup;

// The named animations of a panel, played in real time so they run while the game is paused
// (time scale 0):
//  "open"    scale pops up from `openFromScale` with a slight overshoot while fading in
//  "close"   the reverse; at the end the panel's object is deactivated (`deactivateOnClose`)
//  "pop"     a quick scale bounce up to `popScale` and back (a counter that changed)
//  "fadeIn" / "fadeOut"  opacity only
// Scale is the object's local scale (as authored when it woke); opacity is a CanvasGroup on
// the same object, added when missing. While closing, its controls stop responding.
// Each finished tween runs its completion callback, then `onOpened` / `onClosed` for open and close.
class PanelTween final : public Component {
 public:
  float openDuration = 0.28f;
  float closeDuration = 0.2f;
  float popDuration = 0.25f;
  float fadeDuration = 0.25f;
  float openFromScale = 0.8f;
  float popScale = 1.15f;
  bool playOpenOnEnable = true;
  bool deactivateOnClose = true;
  ActionList onOpened;
  ActionList onClosed;

  // Starts a tween by name, replacing the one playing (which is left where it was and does
  // not call back). False, with a log line, for an unknown name.
  bool Play(const std::string& name, std::function<void()> done = {});
  void Open() { Play("open"); }
  void Close() { Play("close"); }
  void Pop() { Play("pop"); }
  void FadeIn() { Play("fadeIn"); }
  void FadeOut() { Play("fadeOut"); }
  // Ends the playing tween at its last pose now, with its callbacks.
  void Finish();

  bool isPlaying() const { return kind != Kind::None; }
  const std::string& playing() const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  enum class Kind { None, Open, Close, Pop, FadeIn, FadeOut };
  void Pose(float t);
  float Duration() const;

  Kind kind = Kind::None;
  float elapsed = 0;
  std::function<void()> done;
  Vec3 restScale{1, 1, 1};
  CanvasGroup* group = nullptr;
};

}  // namespace qm
