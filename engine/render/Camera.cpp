/*
 * Converts between screen pixels and world units for an orthographic camera and tracks which
 * cameras are enabled. Enabling and disabling maintain a shared list of raw pointers, from which
 * the draw order and the main camera are derived. The conversions all start from pixelRect, the
 * camera's share of the screen in pixels.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Screen.h"

namespace qm {

QM_ENUM(CameraClearFlags, SolidColor, Nothing)
QM_STRUCT(ViewportRect, x, y, width, height)
QM_FIELDS(Camera, orthographicSize, backgroundColor, clearFlags, cullingMask, depth, rect)

namespace {
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}
uint64_t enableCounter = 0;
}  // namespace

// A fresh number on every enable puts a re-enabled camera after others of equal depth.
void Camera::OnEnable() {
  enableSequence = ++enableCounter;
  Enabled().push_back(this);
}

void Camera::OnDisable() { std::erase(Enabled(), this); }

// Returns a sorted copy, so callers may enable or disable cameras while iterating over it.
std::vector<Camera*> Camera::AllInDrawOrder() {
  std::vector<Camera*> out = Enabled();
  std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->enableSequence < b->enableSequence;
  });
  return out;
}

// Takes the first tagged camera in draw order, else the first of all, or null when none is
// enabled.
Camera* Camera::main() {
  auto all = AllInDrawOrder();
  for (Camera* c : all)
    if (c->gameObject->CompareTag("MainCamera")) return c;
  return all.empty() ? nullptr : all.front();
}

// The one-pixel minimum keeps aspect and pixelsPerUnit from dividing by, or returning, zero.
Camera::PixelArea Camera::pixelRect() const {
  float sw = static_cast<float>(Screen::width), sh = static_cast<float>(Screen::height);
  return {rect.x * sw, rect.y * sh, std::max(rect.width * sw, 1.0f), std::max(rect.height * sh, 1.0f)};
}

float Camera::aspect() const {
  PixelArea p = pixelRect();
  return p.width / p.height;
}

// orthographicSize is half the visible height: 1080 pixels at size 5 give 1080 / 10 = 108 pixels
// per unit.
float Camera::pixelsPerUnit() const { return pixelRect().height / (2.0f * std::max(orthographicSize, 1e-4f)); }

// Measures from the centre of the viewport, scales to units, then rotates and moves by the camera.
// On a full 1920x1080 view at size 5, unrotated at the origin, x = 1500 gives (1500 - 960) / 108 =
// 5. The z passed in is a distance added to the camera's z.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  PixelArea p = pixelRect();
  float ppu = pixelsPerUnit();
  Vec2 view{(screen.x - (p.x + p.width * 0.5f)) / ppu, (screen.y - (p.y + p.height * 0.5f)) / ppu};
  float r = transform->rotation() * Mathf::Deg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  Vec3 cam = transform->position();
  return {cam.x + cs * view.x - sn * view.y, cam.y + sn * view.x + cs * view.y, cam.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  PixelArea p = pixelRect();
  float ppu = pixelsPerUnit();
  Vec3 cam = transform->position();
  float r = transform->rotation() * Mathf::Deg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  float dx = world.x - cam.x, dy = world.y - cam.y;
  // Rotates by the opposite angle, undoing ScreenToWorldPoint; change the two together.
  Vec2 view{cs * dx + sn * dy, -sn * dx + cs * dy};
  return {p.x + p.width * 0.5f + view.x * ppu, p.y + p.height * 0.5f + view.y * ppu, world.z - cam.z};
}

// All four corners are needed because a rotated camera's extremes can lie at any of them; the box
// then covers more than the view itself.
WorldBounds Camera::ViewBounds() const {
  PixelArea p = pixelRect();
  Vec2 corners[4] = {Vec2(ScreenToWorldPoint({p.x, p.y, 0})), Vec2(ScreenToWorldPoint({p.x + p.width, p.y, 0})),
                     Vec2(ScreenToWorldPoint({p.x, p.y + p.height, 0})),
                     Vec2(ScreenToWorldPoint({p.x + p.width, p.y + p.height, 0}))};
  WorldBounds b{corners[0], corners[0]};
  for (Vec2 c : corners) {
    b.min = {std::min(b.min.x, c.x), std::min(b.min.y, c.y)};
    b.max = {std::max(b.max.x, c.x), std::max(b.max.y, c.y)};
  }
  return b;
}

}  // namespace qm
