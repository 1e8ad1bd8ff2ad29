#include "game/modes/Spawner.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Reflect.h"

namespace quill {
QM_FIELDS(Spawner, prefabs, defaultCounts)

void Spawner::Start() { Invoke(&Spawner::Init, 0.1f); }

void Spawner::Init() { StartFill(); }

void Spawner::StartFill() {
  // A pool set up by hand before its own timer fires must not fill twice.
  CancelInvoke(&Spawner::Init);
  if (isFilling || isFillDone) return;
  isFilling = true;
  StartCoroutine(DoFill());
}

// One piece per four frames: a pool of a few hundred drops would otherwise stall the frame
// the game scene opens in.
qm::Routine Spawner::DoFill() {
  co_await qm::WaitForEndOfFrame();
  for (size_t kind = 0; kind < prefabs.size(); ++kind) {
    const int want = kind < defaultCounts.size() ? defaultCounts[kind] : 0;
    // Pieces already asked for by index count towards the kind's share.
    while (Count(static_cast<int>(kind)) < want) {
      if (!Make(static_cast<int>(kind))) break;
      for (int i = 0; i < 4; ++i) co_await qm::WaitForEndOfFrame();
    }
    ListOf(static_cast<int>(kind));
  }
  isFilling = false;
  isFillDone = true;
}

std::vector<qm::ObjectRef<qm::GameObject>>& Spawner::ListOf(int kind) {
  if (stack.size() <= static_cast<size_t>(kind)) stack.resize(static_cast<size_t>(kind) + 1);
  return stack[static_cast<size_t>(kind)];
}

int Spawner::Count(int kind) const {
  if (kind < 0 || static_cast<size_t>(kind) >= stack.size()) return 0;
  return static_cast<int>(stack[static_cast<size_t>(kind)].size());
}

qm::GameObject* Spawner::Make(int kind) {
  if (kind < 0 || static_cast<size_t>(kind) >= prefabs.size() || !prefabs[static_cast<size_t>(kind)]) {
    qm::Log::Error("Spawner " + gameObject->name + " has no template for kind " + std::to_string(kind));
    return nullptr;
  }
  qm::GameObject* piece = qm::Instantiate(prefabs[static_cast<size_t>(kind)].get(), gameObject);
  piece->SetActive(false);
  ListOf(kind).emplace_back(piece);
  return piece;
}

qm::GameObject* Spawner::Get(int kind) {
  if (kind == -1) {
    if (stack.empty()) return nullptr;
    kind = qm::Random::Range(0, static_cast<int>(stack.size()));
  }
  if (kind < 0) return nullptr;
  auto& list = ListOf(kind);
  // Pieces destroyed with a level they were moved into leave empty slots behind.
  std::erase_if(list, [](const qm::ObjectRef<qm::GameObject>& p) { return !p; });
  for (auto& p : list)
    if (!p->activeSelf()) return p.get();
  return Make(kind);
}

qm::GameObject* Spawner::GetAt(int index, int kind) {
  if (kind < 0 || index < 0) return nullptr;
  auto& list = ListOf(kind);
  if (static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)])
    return list[static_cast<size_t>(index)].get();
  return Make(kind);
}

void Spawner::ClearAll() {
  for (auto& list : stack)
    for (auto& p : list)
      if (p) p->SetActive(false);
}

}  // namespace quill
