/*
 * Loads a skeleton on first need, advances its animation in unscaled time and draws one textured
 * quad for each slot that has a picture. state() and skeleton() go through Load, so either may be
 * called before Awake, while Update and Populate do nothing until a load has succeeded. Populate
 * draws from the world transforms that Pose works out.
 */
#include "game/ui/UISkeleton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIDrawList.h"

namespace quill {
QM_FIELDS_DERIVED(UISkeleton, Graphic, skeletonData, initialSkinName, animationName, loop, unitSize, timeScale)

bool UISkeleton::Load() {
  // A failed load leaves skel null, so the next call tries again and logs again.
  if (skel) return true;
  auto data = skeletonData.get();
  if (!data) {
    qm::Log::Error("'" + gameObject->name + "': no skeleton data at '" + skeletonData.Path() + "'");
    return false;
  }
  skel = std::make_unique<qm::Skeleton>(data);
  animState = std::make_unique<qm::AnimationState>(data);
  if (!initialSkinName.empty() && !skel->SetSkin(initialSkinName))
    qm::Log::Warn("'" + gameObject->name + "': skeleton has no skin '" + initialSkinName + "'");
  if (!animationName.empty()) animState->SetAnimation(0, animationName, loop);
  // Posed at once, so a draw before the first Update finds the bones in place.
  Pose();
  return true;
}

void UISkeleton::Awake() { Load(); }

qm::AnimationState* UISkeleton::state() { return Load() ? animState.get() : nullptr; }
qm::Skeleton* UISkeleton::skeleton() { return Load() ? skel.get() : nullptr; }

std::string UISkeleton::AnimationName() {
  qm::AnimationState* s = state();
  qm::TrackEntry* e = s ? s->GetCurrent(0) : nullptr;
  return e ? e->Name() : "";
}

void UISkeleton::Play(const std::string& first, const std::string& then) {
  qm::AnimationState* s = state();
  if (!s) return;
  s->SetAnimation(0, first, then.empty());
  if (!then.empty()) s->AddAnimation(0, then, true, 0);
  Pose();
}

void UISkeleton::Update() {
  if (!animState) return;
  animState->Update(qm::Time::unscaledDeltaTime * timeScale);
  Pose();
}

void UISkeleton::Pose() {
  // Apply sets the bones' own values and the world transforms are derived from them, so the order
  // matters.
  animState->Apply(*skel);
  skel->UpdateWorldTransform();
}

std::shared_ptr<qm::Sprite> UISkeleton::SpriteFor(const std::string& image) {
  auto it = sprites.find(image);
  if (it != sprites.end()) return it->second;
  auto s = image.empty() ? nullptr : qm::Sprite::Load(image);
  // A null result is kept too, so a missing picture is not loaded again at each draw.
  sprites[image] = s;
  return s;
}

void UISkeleton::Populate(qm::UIDrawList& list, const qm::UINode& node, qm::Color multiply) {
  if (!skel) return;
  const qm::Affine2D toCanvas = node.toCanvas * qm::Affine2D::TRS({}, 0, {unitSize, unitSize, 1});
  for (int slot : skel->drawOrder) {
    const qm::AttachmentData* a = skel->GetAttachment(slot);
    if (!a) continue;
    auto sprite = SpriteFor(a->image);
    if (!sprite || !sprite->texture) continue;
    const auto& bone = skel->bones[static_cast<size_t>(skel->Data().slots[static_cast<size_t>(slot)].bone)];
    // Read from right to left: the attachment's offset and turn on its bone, the bone's place in
    // the skeleton, then the scale by unitSize and the canvas.
    const qm::Affine2D m = toCanvas * bone.world * qm::Affine2D::TRS({a->x, a->y, 0}, a->rotation, {1, 1, 1});
    // The quad is centred on the attachment's point: a width of 2 runs from -1 to 1.
    const float hw = a->width / 2, hh = a->height / 2;
    const qm::Vec2 corners[4] = {qm::Vec2(m.Apply({-hw, -hh, 0})), qm::Vec2(m.Apply({hw, -hh, 0})),
                                 qm::Vec2(m.Apply({hw, hh, 0})), qm::Vec2(m.Apply({-hw, hh, 0}))};
    const qm::Texture& t = *sprite->texture;
    const float u0 = sprite->rect.x / static_cast<float>(t.width());
    const float u1 = (sprite->rect.x + sprite->rect.width) / static_cast<float>(t.width());
    const float v0 = sprite->rect.y / static_cast<float>(t.height());
    const float v1 = (sprite->rect.y + sprite->rect.height) / static_cast<float>(t.height());
    // Paired with the corners in order. The corners at -hh take v1, the far edge of the sprite's
    // rect, because v runs against the skeleton's y.
    const qm::Vec2 uvs[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    list.Quad(&t, corners, uvs, multiply * color * skel->slots[static_cast<size_t>(slot)].color);
  }
}

}  // namespace quill
