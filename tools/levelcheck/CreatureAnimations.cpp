/*
 * Walks a built object tree and reports each animation that a creature or princess names but its
 * skeleton does not hold. Check picks the components and their lists of names, and CheckOne does
 * the lookup for one of them.
 */
#include "tools/levelcheck/CreatureAnimations.h"

#include <typeinfo>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/GameObject.h"
#include "game/actors/Creature.h"
#include "game/actors/Princess.h"

namespace qm {

namespace {
// Without a component or a skeleton there is nothing to search, so either gives a single error
// instead of one per name.
void CheckOne(const std::string& file, const GameObject* owner, SkeletonAnimation* anim,
              const std::vector<std::string>& names, std::vector<std::string>& out) {
  const std::string who = file + ": " + owner->name;
  if (!anim) {
    out.push_back(who + ": no skeleton for its animations");
    return;
  }
  std::shared_ptr<SkeletonData> data = anim->skeletonData.get();
  if (!data) {
    out.push_back(who + ": skeleton '" + anim->skeletonData.Path() + "' cannot be loaded");
    return;
  }
  for (const std::string& name : names)
    if (!data->FindAnimation(name))
      out.push_back(who + ": skeleton '" + anim->skeletonData.Path() + "' has no animation '" + name + "'");
}
}  // namespace

std::vector<std::string> CreatureAnimations::Check(const std::string& file, const GameObject* root) {
  std::vector<std::string> out;
  // A tree that could not be built gives no errors here; reporting that is left to the code that
  // built it.
  if (!root) return out;
  for (quill::Creature* c : root->GetComponentsInChildren<quill::Creature>(true))
    CheckOne(file, c->gameObject, c->anim.get(), c->AnimationNames(), out);
  // Chests and cages are princesses by kind but bring skeletons of their own.
  for (quill::Princess* p : root->GetComponentsInChildren<quill::Princess>(true))
    if (typeid(*p) == typeid(quill::Princess)) CheckOne(file, p->gameObject, p->anim.get(), quill::Princess::AnimationNames(), out);
  return out;
}

}  // namespace qm
