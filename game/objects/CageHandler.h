#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace quill {

// The mouth of a cage: small loose things that fall into it are drawn behind the bars and
// gathered at its centre.
class CageHandler : public qm::Component {
 public:
  float maxSize = 0.2f;  // the largest x scale it takes in

  static constexpr float Pull = 0.05f;    // distance per frame
  static constexpr float Arrive = 0.02f;

  void OnTriggerEnter2D(qm::Collider2D* other) override;

 private:
  qm::Routine DoPull(qm::ObjectRef<qm::GameObject> thing);
  std::vector<qm::GameObject*> taken;
};

}  // namespace quill
