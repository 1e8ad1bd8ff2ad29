#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace quill {

// A pool of level pieces (drops, rocks, coins, arrows, cloud particles), one kind per
// template. Pieces are made ahead of time, inactive, under the pool's own object, and handed
// out again and again instead of being created and destroyed while a round plays: a body of
// liquid is hundreds of physical drops.
class Spawner : public qm::Component {
 public:
  // One template per kind (authored).
  std::vector<qm::ObjectRef<qm::GameObject>> prefabs;
  // Per kind, how many pieces to make ahead (authored, one per template).
  std::vector<int> defaultCounts{10};
  // Per kind, the pieces made so far.
  std::vector<std::vector<qm::ObjectRef<qm::GameObject>>> stack;

  // Registers the pool's singleton and starts filling it. The pool calls it 0.1 s after it
  // starts; it may be called earlier by whoever needs the pool at once.
  virtual void Init();
  // The first inactive piece of `kind`, or a new one; -1 picks a kind at random. The piece is
  // returned inactive: the caller places and activates it.
  qm::GameObject* Get(int kind);
  // The piece at `index` of `kind` (active or not), or a new one added to the kind.
  qm::GameObject* GetAt(int index, int kind);
  // Takes every piece back.
  void ClearAll();
  // Pieces of `kind` made so far.
  int Count(int kind) const;
  bool isFilled() const { return isFillDone; }

  void Start() override;

 protected:
  // Called by Init once the subclass has registered itself.
  void StartFill();

 private:
  qm::Routine DoFill();
  qm::GameObject* Make(int kind);
  std::vector<qm::ObjectRef<qm::GameObject>>& ListOf(int kind);

  bool isFilling = false;
  bool isFillDone = false;
};

}  // namespace quill
