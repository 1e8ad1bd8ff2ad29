#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

namespace quill {

// Base of every pooled effect. The pool hands out copies whose `isUsing` is clear; an effect
// started in a form it has no use for ignores the request.
class EffectAbstract : public qm::Component {
 public:
  bool isUsing = false;

  virtual void Active() {}
  virtual void Active(qm::Transform* parent) { (void)parent; }
  virtual void Active(qm::SpriteRenderer* sr) { (void)sr; }
  virtual void Active(qm::Vec3 pos, qm::Color color) { (void)pos, (void)color; }
  virtual void Active(qm::Vec3 pos) { (void)pos; }
  virtual void Active(qm::Vec3 pos, qm::Vec3 direction) { (void)pos, (void)direction; }
  virtual bool IsUsing() const { return isUsing; }
  // Hides the effect and gives it back to its pool.
  virtual void Deactive();
};

}  // namespace quill
