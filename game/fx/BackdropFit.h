#pragma once
#include "engine/core/Component.h"

namespace quill {

// Keeps the scene backdrop covering the whole game view at any shape of screen: it follows the
// main camera and scales its picture (uniformly, so the art keeps its proportions) until the
// view holds no bare margin, from a 3:4 tablet to a 9:21 phone and a 16:9 desktop window.
class BackdropFit : public qm::Component {
 public:
  float margin = 1.02f;  // a little over the view, so a shake never shows an edge

  void LateUpdate() override;
};

}  // namespace quill
