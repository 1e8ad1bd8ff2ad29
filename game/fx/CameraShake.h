#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"

namespace quill {

// The game's cameras on one rig (this object): the view fitted to the scene's width, shakes,
// a zoom in on a point and back out, and the second camera some modes switch on.
//
// `cams[0]` is the main camera, `cams[1]` the extra one. The rig is what zooming moves;
// shakes move the cameras themselves and then ease them back to where they started.
class CameraShake : public qm::Component {
 public:
  static inline CameraShake* Instance = nullptr;

  std::vector<qm::ObjectRef<qm::GameObject>> cams;
  float sceneWidth = 5;   // world width the view must show
  float defaultSize = 5;  // the half-height zooming and Restore return to

  std::vector<qm::ObjectRef<qm::Camera>> cameras;
  qm::ObjectRef<qm::Transform> _transform;  // the rig
  float shakeTimer = 0;
  float shakePower = 0;
  qm::Vec3 defaultPos;

  // The half-height that shows `width` world units across a screen of that many pixels; a
  // 3:4 screen (tablets) keeps 5, which already shows the whole scene. A landscape screen (a
  // desktop window) never goes below 5 either: it shows the level's full height, and the
  // backdrop fills the sides, instead of a slice of the level as wide as a phone's.
  static float FitSize(float width, int screenWidth, int screenHeight);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Shake(float power, float seconds);
  bool isShaking() const { return shakeTimer > 0; }
  void SetActiveSecondCamera(bool active);
  // Stops zooming; rig at the origin, every camera back at defaultSize.
  void Restore();
  void ZoomIn(qm::Vec3 position, float size);
  void ZoomOut();

 private:
  qm::Camera* Main() const { return cameras.empty() ? nullptr : cameras[0].get(); }
  void SetSizes(float size);
  void StartZoom(qm::Routine routine);
  qm::Routine DoZoomIn(qm::Vec3 target, float size);
  qm::Routine DoZoomOut();

  qm::Coroutine zoom;
};

}  // namespace quill
