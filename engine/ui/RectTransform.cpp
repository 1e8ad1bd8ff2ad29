/*
 * Computes where an element lies on its canvas from its anchors, pivot and transform. Node()
 * resolves against the parent's node, recursing upwards until a Canvas supplies the root or the
 * parents run out. Nothing is cached, so each call walks the chain again.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Canvas.h"

namespace qm {

QM_FIELDS(RectTransform, anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition)

UINode RectTransform::Resolve(const UINode& parent) const {
  const UIRect& p = parent.rect;
  Vec2 a0{p.min.x + p.size.x * anchorMin.x, p.min.y + p.size.y * anchorMin.y};
  Vec2 a1{p.min.x + p.size.x * anchorMax.x, p.min.y + p.size.y * anchorMax.y};
  Vec2 span = a1 - a0;
  // Stretched across a 1000-wide parent with sizeDelta.x of -40, the element is 960 wide; a
  // centred pivot lands at 500, leaving 20 on each side.
  Vec2 size = span + sizeDelta;
  Vec2 pivotInParent{a0.x + span.x * pivot.x + anchoredPosition.x, a0.y + span.y * pivot.y + anchoredPosition.y};
  UINode n;
  n.toCanvas = parent.toCanvas * Affine2D::TRS(Vec3(pivotInParent), transform->localRotation, transform->localScale);
  // The pivot is the local origin, so rotation and scale act around it.
  n.rect = {{-pivot.x * size.x, -pivot.y * size.y}, size};
  return n;
}

UINode RectTransform::NodeOf(const GameObject* go) {
  if (!go) return {};
  if (const Canvas* c = go->GetComponent<Canvas>()) return c->RootNode();
  if (const RectTransform* rt = go->GetComponent<RectTransform>()) return rt->Node();
  // Objects with neither component are skipped, and their own transforms don't count.
  return NodeOf(go->parent());
}

UINode RectTransform::Node() const {
  if (const Canvas* c = gameObject->GetComponent<Canvas>()) return c->RootNode();
  return Resolve(NodeOf(gameObject->parent()));
}

void RectTransform::GetCanvasCorners(Vec2 out[4]) const {
  UINode n = Node();
  out[0] = n.ToCanvas(n.rect.min);
  out[1] = n.ToCanvas({n.rect.max().x, n.rect.min.y});
  out[2] = n.ToCanvas(n.rect.max());
  out[3] = n.ToCanvas({n.rect.min.x, n.rect.max().y});
}

void RectTransform::SetSize(Vec2 size) {
  UIRect p = NodeOf(gameObject->parent()).rect;
  Vec2 span{p.size.x * (anchorMax.x - anchorMin.x), p.size.y * (anchorMax.y - anchorMin.y)};
  // Inverts the size sum in Resolve(): with a span of 500, asking for 600 stores 100.
  sizeDelta = size - span;
}

}  // namespace qm
