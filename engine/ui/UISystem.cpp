/*
 * Draws the registered canvases as the render system's overlay and finds which UI object a pointer
 * touches. Drawing and hit testing share one recursive walk, so placement, group settings and mask
 * clips come out the same for both. Input reaches the system through three hooks: a press picks a
 * handler and is stored by pointer id, and later drags and the release go to that stored handler,
 * wherever the pointer has moved. Only outermost canvases are walked from the top, since nested
 * ones are reached through their parents.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <optional>

#include "engine/core/ComponentCast.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

namespace qm {

namespace {
// The system whose callbacks Input holds now. A system being destroyed clears the hooks only while
// it is still this one, so it cannot remove those of a newer system.
UISystem* hookOwner = nullptr;

// One active object of a canvas as it is drawn.
struct Visit {
  GameObject* object;
  UINode node;
  // Product of the enabled canvas groups' alphas from the canvas down to and including this
  // object.
  float alpha;
  bool blocksRaycasts;
  // In canvas units. The object's own mask is not part of it.
  std::optional<UIRect> clip;
};

// Every active object under `go` in drawing order (parents first), with the placement, the
// canvas groups' alpha and raycast blocking, and the masks' clip above it.
template <class F>
void WalkNode(GameObject* go, const UINode& parent, float alpha, bool blocks, std::optional<UIRect> clip, F& f) {
  // Skips the whole subtree, not just this object.
  if (!go->activeInHierarchy()) return;
  UINode node = parent;
  // An object with a Canvas keeps the placement handed to it: the root node for the outermost
  // canvas, the parent's node for a nested one.
  if (!go->GetComponent<Canvas>())
    if (const RectTransform* rt = go->GetComponent<RectTransform>()) node = rt->Resolve(parent);
  for (auto& c : go->Components())
    if (auto* g = ComponentCast<CanvasGroup>(c.get()); g && g->enabled()) {
      // Groups multiply: 0.5 inside 0.5 gives 0.25. Blocking can only be switched off on the way
      // down, so a child group cannot turn it back on.
      alpha *= g->alpha;
      blocks = blocks && g->blocksRaycasts;
    }
  // Runs before the mask is applied, so a mask cuts its descendants but not the graphic on its own
  // object.
  f(Visit{go, node, alpha, blocks, clip});
  if (const Mask* m = go->GetComponent<Mask>(); m && m->enabled()) {
    // The clip is an axis-aligned box, so a rotated mask clips to the box around it. Nested masks
    // narrow the clip to their overlap.
    UIRect box = node.CanvasBounds();
    clip = clip ? UIRect::Intersect(*clip, box) : box;
  }
  // Alpha, blocking and clip go down by value, so what one child changes never reaches its
  // siblings.
  for (int i = 0; i < go->childCount(); ++i) WalkNode(go->GetChild(i), node, alpha, blocks, clip, f);
}

template <class F>
void Walk(const Canvas& canvas, F&& f) {
  // Starts opaque, blocking and unclipped, so groups and masks above the canvas object have no
  // effect.
  WalkNode(canvas.gameObject, canvas.RootNode(), 1.0f, true, std::nullopt, f);
}

// The first usable graphic in component order, or null. At most one graphic per object is drawn or
// hit.
Graphic* DrawnGraphic(GameObject* go) {
  for (auto& c : go->Components())
    if (auto* g = ComponentCast<Graphic>(c.get()); g && g->enabled() && !g->IsDestroyPending()) return g;
  return nullptr;
}
}  // namespace

UISystem::UISystem() : alive(std::make_shared<bool>(true)) {
  Engine* e = Engine::Current();
  if (!e) return;
  // The input system clears the UI hooks when it starts, so it must exist before they are set.
  e->GetSystem<InputSystem>();
  InstallHooks();
  // The canvas is part of every frame the render system draws, screenshots included. The
  // render system may outlive this system at shutdown, so the overlay checks it is still here.
  std::weak_ptr<bool> token = alive;
  e->GetSystem<RenderSystem>().SetOverlay([this, token](RenderDevice& d) {
    if (!token.expired()) Draw(d);
  });
}

void UISystem::InstallHooks() {
  hookOwner = this;
  // The callbacks capture a bare pointer to this system, so the destructor has to take them out
  // again.
  Input::uiHitTest = [this](const PointerEventData& e) { return PointerDown(e); };
  Input::uiDrag = [this](const PointerEventData& e) { PointerDrag(e); };
  Input::uiRelease = [this](const PointerEventData& e) { PointerUp(e); };
}

UISystem::~UISystem() {
  if (hookOwner != this) return;
  hookOwner = nullptr;
  Input::uiHitTest = nullptr;
  Input::uiDrag = nullptr;
  Input::uiRelease = nullptr;
}

GlyphAtlas& UISystem::glyphs() {
  if (!atlas) atlas = std::make_unique<GlyphAtlas>();
  return *atlas;
}

void UISystem::Register(Canvas* c) {
  // A canvas listed twice would be drawn twice, so a repeated registration is ignored.
  if (std::find(canvases.begin(), canvases.end(), c) == canvases.end()) canvases.push_back(c);
}

void UISystem::Unregister(Canvas* c) { canvases.erase(std::remove(canvases.begin(), canvases.end(), c), canvases.end()); }

// Drags and releases of presses begun in the old scene then find no entry and do nothing.
void UISystem::OnSceneUnloading() { presses.clear(); }

std::vector<Canvas*> UISystem::DrawOrder() const {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases) {
    // A canvas inside another is drawn as part of the outer one.
    GameObject* p = c->gameObject->parent();
    if (!p || !p->GetComponentInParent<Canvas>()) out.push_back(c);
  }
  // Stable, so canvases of equal sortingOrder stay in registration order: orders 1, 0, 1 come out
  // as the second, the first, the third.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void UISystem::OnRender() {
  // Input::ClearState (a fresh input state) drops the hooks; take them back for the next frame.
  if (!Input::uiHitTest) InstallHooks();
}

void UISystem::Draw(RenderDevice& device) {
  stats = {};
  device.SetViewport({0, 0, device.width(), device.height()});
  for (Canvas* canvas : DrawOrder()) {
    // A list per canvas, because each has its own scale factor.
    UIDrawList list(&device, canvas->scaleFactor(), static_cast<float>(device.height()));
    Walk(*canvas, [&](const Visit& v) {
      Graphic* g = DrawnGraphic(v.object);
      // Returning skips this object only; its children are still visited.
      if (!g || v.alpha <= 0) return;
      list.SetClip(v.clip);
      Color tint = g->currentTint();
      g->Populate(list, v.node, {tint.r, tint.g, tint.b, tint.a * v.alpha});
    });
    // Hands over the last batch before the counters are read; the list's destructor would do it
    // only afterwards.
    list.Flush();
    stats.drawCalls += list.drawCalls;
    stats.triangles += list.triangles;
  }
}

GameObject* UISystem::Raycast(Vec2 screen) const {
  auto order = DrawOrder();
  // Runs against the drawing order, so the canvas drawn last is asked first and the first one with
  // a hit wins.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const Canvas& canvas = **it;
    Vec2 p = canvas.ScreenToCanvas(screen);
    GameObject* top = nullptr;
    Walk(canvas, [&](const Visit& v) {
      // Outside the clip nothing is hit, even where the object's rectangle reaches further. Alpha
      // plays no part here.
      if (!v.blocksRaycasts || (v.clip && !v.clip->Contains(p))) return;
      Graphic* g = DrawnGraphic(v.object);
      if (g && g->raycastTarget && v.node.Contains(p)) top = v.object;  // later ones lie on top
    });
    if (top) return top;
  }
  return nullptr;
}

bool UISystem::PointerDown(const PointerEventData& e) {
  GameObject* hit = Raycast(e.position);
  if (!hit) return false;
  Component* handler = nullptr;
  // Climbs from the hit object to the nearest one with an active handler, so a label can pass its
  // press to the button around it. The nearest Canvas is still searched itself, but nothing above
  // it.
  for (GameObject* go = hit; go && !handler; go = go->parent()) {
    for (auto& c : go->Components())
      if (c->isActiveAndEnabled() && ComponentCast<IPointerHandler>(c.get())) {
        handler = c.get();
        break;
      }
    if (go->GetComponent<Canvas>()) break;
  }
  // Keeps one entry per pointer: a new press replaces one whose release never came.
  presses.erase(std::remove_if(presses.begin(), presses.end(), [&](const Press& p) { return p.pointerId == e.pointerId; }),
                presses.end());
  // Stored even without a handler. The press still counts as taken, and its drags and release then
  // go nowhere.
  presses.push_back({e.pointerId, handler});
  if (handler) {
    PointerEventData d = e;
    d.target = handler->gameObject;
    handler->OnPointerDown(d);
  }
  return true;
}

void UISystem::PointerDrag(const PointerEventData& e) {
  for (const Press& p : presses)
    if (p.pointerId == e.pointerId)
      if (Component* h = p.handler.get(); h && h->isActiveAndEnabled()) {
        PointerEventData d = e;
        d.target = h->gameObject;
        h->OnDrag(d);
        // Leaves at once, because the handler may have changed the list of presses being looped
        // over.
        return;
      }
}

void UISystem::PointerUp(const PointerEventData& e) {
  auto it = std::find_if(presses.begin(), presses.end(), [&](const Press& p) { return p.pointerId == e.pointerId; });
  if (it == presses.end()) return;
  // Copied out because the erase invalidates the iterator. Erasing before the callback also ends
  // the press when the handler is gone or disabled.
  ObjectRef<Component> handler = it->handler;
  presses.erase(it);
  if (Component* h = handler.get(); h && h->isActiveAndEnabled()) {
    PointerEventData d = e;
    d.target = h->gameObject;
    h->OnPointerUp(d);
  }
}

}  // namespace qm
