/*
 * Runs a skeleton as a drawable component. Awake builds the pose and the animation state from the
 * same data, and each Update moves the state on and has Refresh carry it into the pose. GetBounds
 * and Draw both get their corners from ForEachAttachment, so they agree on where things are. If
 * the data did not load, both pointers stay null and the methods that need them do nothing or give
 * an empty answer.
 */
#include "engine/anim/SkeletonAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/AssetCheck.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Sprite.h"

namespace qm {

QM_FIELDS_DERIVED(SkeletonAnimation, Renderer, skeletonData, initialSkinName, animationName, loop, queuedAnimations,
                  timeScale, color)

namespace {
// The value itself is unused; initialising it runs the registrations during static start-up.
const bool registered = [] {
  Assets::RegisterLoader<SkeletonData>([](const std::string& path) -> std::shared_ptr<SkeletonData> {
    std::vector<std::string> errors;
    auto d = SkeletonData::LoadFile(path, errors);
    for (auto& e : errors) Log::Error(e);
    return d;
  });
  // levelcheck reads every skeleton file as the game would.
  AssetCheck::Register("skeletons", [](const std::string& path) {
    // Hands the errors back instead of logging them, and discards the data.
    std::vector<std::string> errors;
    SkeletonData::LoadFile(path, errors);
    return errors;
  });
  return true;
}();
}  // namespace

void SkeletonAnimation::Awake() {
  auto data = skeletonData.get();
  if (!data) {
    Log::Error("'" + gameObject->name + "': no skeleton data at '" + skeletonData.Path() + "'");
    return;
  }
  skel = std::make_unique<Skeleton>(data);
  animState = std::make_unique<AnimationState>(data);
  if (!initialSkinName.empty() && !skel->SetSkin(initialSkinName))
    Log::Warn("'" + gameObject->name + "': skeleton has no skin '" + initialSkinName + "'");
  if (!animationName.empty()) animState->SetAnimation(0, animationName, loop);
  for (const std::string& next : queuedAnimations) animState->AddAnimation(0, next, true, 0);
  // Poses it at once; otherwise it would stand in the setup pose until the first Update.
  Refresh();
}

void SkeletonAnimation::Update() {
  if (!animState) return;
  animState->Update(Time::deltaTime * timeScale);
  Refresh();
}

void SkeletonAnimation::Refresh() {
  if (!animState) return;
  // The state has to be applied first, since the world matrices are computed from the bones' local
  // values.
  animState->Apply(*skel);
  skel->UpdateWorldTransform();
}

std::string SkeletonAnimation::AnimationName() const {
  if (!animState) return "";
  TrackEntry* e = const_cast<AnimationState&>(*animState).GetCurrent(0);
  return e ? e->Name() : "";
}

bool SkeletonAnimation::HasAnimation(const std::string& name) const {
  return skel && skel->Data().FindAnimation(name) != nullptr;
}

std::shared_ptr<Sprite> SkeletonAnimation::SpriteFor(const std::string& image) const {
  auto it = sprites.find(image);
  if (it != sprites.end()) return it->second;
  auto s = image.empty() ? nullptr : Sprite::Load(image);
  // A failed load is stored as null too, so a missing image is not tried again at every draw.
  sprites[image] = s;
  return s;
}

// Calls f(sprite, corners[4]) for each shown attachment, back to front, corners in world space.
template <class F> void SkeletonAnimation::ForEachAttachment(F&& f) const {
  if (!skel) return;
  Affine2D toWorld = transform->LocalToWorldMatrix();
  for (int slot : skel->drawOrder) {
    const AttachmentData* a = skel->GetAttachment(slot);
    if (!a) continue;
    const Skeleton::Bone& bone = skel->bones[static_cast<size_t>(skel->Data().slots[static_cast<size_t>(slot)].bone)];
    // Read from right to left: attachment to bone, bone to skeleton, skeleton to world.
    Affine2D m = toWorld * bone.world * Affine2D::TRS({a->x, a->y, 0}, a->rotation, {1, 1, 1});
    float hw = a->width / 2, hh = a->height / 2;
    Vec2 corners[4] = {m.Apply(Vec3{-hw, -hh, 0}), m.Apply(Vec3{hw, -hh, 0}), m.Apply(Vec3{hw, hh, 0}),
                       m.Apply(Vec3{-hw, hh, 0})};
    f(slot, *a, corners);
  }
}

bool SkeletonAnimation::GetBounds(WorldBounds& out) const {
  bool any = false;
  ForEachAttachment([&](int, const AttachmentData&, const Vec2* c) {
    for (int i = 0; i < 4; ++i) {
      // The first corner seeds both ends, so the box is not stretched to the origin. With nothing
      // shown, `out` is left untouched.
      if (!any) {
        out.min = out.max = c[i];
        any = true;
      }
      out.min = {std::min(out.min.x, c[i].x), std::min(out.min.y, c[i].y)};
      out.max = {std::max(out.max.x, c[i].x), std::max(out.max.y, c[i].y)};
    }
  });
  return any;
}

void SkeletonAnimation::Draw(RenderContext& ctx) {
  ForEachAttachment([&](int slot, const AttachmentData& a, const Vec2* corners) {
    auto sprite = SpriteFor(a.image);
    // Skips this attachment only; the walk goes on with the next slot.
    if (!sprite || !sprite->texture) return;
    const Texture& t = *sprite->texture;
    // Texture coordinates are fractions of the whole texture: a rect at x 32, 16 wide, in a 64
    // wide texture spans 0.5 to 0.75. The corners at -hh get v1, the rect's larger y.
    float u0 = sprite->rect.x / static_cast<float>(t.width());
    float u1 = (sprite->rect.x + sprite->rect.width) / static_cast<float>(t.width());
    float v0 = sprite->rect.y / static_cast<float>(t.height());
    float v1 = (sprite->rect.y + sprite->rect.height) / static_cast<float>(t.height());
    Vec2 uvs[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    ctx.Quad(&t, corners, uvs, color * skel->slots[static_cast<size_t>(slot)].color);
  });
}

}  // namespace qm
