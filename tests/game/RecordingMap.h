#pragma once
#include <vector>

#include "game/flow/LevelMap.h"

namespace quill::test {

// A level map that writes down what the pieces of its level report to it.
class RecordingMap : public LevelMap {
 public:
  int loseCount = 0;
  int finishCount = 0;
  std::vector<qm::Component*> drags;
  void OnDrag(qm::Component* p) override { drags.push_back(p); }
  void Lose() override {
    ++loseCount;
    LevelMap::Lose();
  }
  void Finish() override {
    ++finishCount;
    LevelMap::Finish();
  }
};

}  // namespace quill::test
