#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace quill {

class Connector;

// The snap point of a pipe mouth: a hose's free end that reaches it locks onto that mouth.
// Its object carries the tag "Hook" and a small trigger collider.
class Hook : public qm::Component {
 public:
  static inline const std::string Tag = "Hook";
  qm::ObjectRef<Connector> connector;

  void Awake() override;
};

}  // namespace quill
