/*
 * Builds one pool per prefab path on waking and hands out free copies by index, adding a copy when
 * none is free. The templates, the pools and the prefab paths share the same index. Update
 * advances a sine that others read, and the firework calls start their particle systems directly,
 * outside the pools.
 */
#include "game/fx/EffectManager.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/Resources.h"
#include "game/fx/SoundManager.h"

namespace quill {

QM_FIELDS(EffectManager, prefabs, fireworks, fireworks2)
QM_METHODS(EffectManager, PlayFireWork, PlayFireWork2)

namespace {
// A twentieth of a turn each frame: glows pulse once every 40 frames, whatever the frame time.
constexpr float SineStep = 0.15707964f;
constexpr float TwoPi = 6.2831853f;
}  // namespace

void EffectManager::Awake() {
  if (!Instance) Instance = this;
  templates.clear();
  list.clear();
  for (const std::string& path : prefabs) {
    qm::GameObject* t = path.empty() ? nullptr : qm::Resources::Load(path);
    if (!path.empty() && !t) qm::Log::Error("effects: no effect prefab '" + path + "'");
    // A missing prefab still takes a slot, so the kinds after it keep their numbers.
    templates.push_back(t);
    list.emplace_back();
    for (int i = 0; i < StartingCopies && t; ++i) AddCopy(static_cast<int>(list.size()) - 1);
  }
}

void EffectManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void EffectManager::Update() {
  sinValue = std::sin(a);
  a += SineStep;
  // Restarting at 0 keeps the phase small, so float precision does not fade over a long session.
  if (a >= TwoPi) a = 0;
}

EffectAbstract* EffectManager::AddCopy(int type) {
  qm::GameObject* copy = qm::Instantiate(templates[static_cast<size_t>(type)].get(), gameObject);
  EffectAbstract* effect = copy ? copy->GetComponent<EffectAbstract>() : nullptr;
  if (!effect) {
    qm::Log::Error("effects: prefab '" + prefabs[static_cast<size_t>(type)] + "' has no effect on its root");
    if (copy) qm::Destroy(copy);
    return nullptr;
  }
  list[static_cast<size_t>(type)].push_back(effect);
  // A new copy starts hidden and free; the caller starts it with Active.
  effect->Deactive();
  return effect;
}

EffectAbstract* EffectManager::Get(int type) {
  if (type < 0 || type >= static_cast<int>(list.size()) || !templates[static_cast<size_t>(type)]) return nullptr;
  // Finding a copy does not reserve it: until its isUsing is set, another call returns the same
  // one.
  for (auto& effect : list[static_cast<size_t>(type)])
    if (effect && !effect->isUsing) return effect.get();
  return AddCopy(type);
}

void EffectManager::PlayFireWork() {
  ++fireWorks;
  for (auto& ps : fireworks)
    if (ps) ps->Play(true);
}

void EffectManager::PlayFireWork2() {
  ++fireWorks2;
  if (SoundManager::Instance) SoundManager::Instance->PlaySFX(SFX::firework, 1, 0);
  for (auto& ps : fireworks2)
    if (ps) ps->Play(true);
}

}  // namespace quill
