#pragma once
#include "engine/anim/SkeletonData.h"
#include "engine/core/Component.h"

namespace quill {

// Plays the clips that animations name in their events: the event's text is the clip's asset
// path and its number the volume. The object's animation hands its events here.
class SceneSFXManager : public qm::Component {
 public:
  void PlaySFX(const qm::EventData& e);
};

}  // namespace quill
