/*
 * Readies a round for play by clearing its old verdict, with null content if it has no children.
 */
#include "TestRoundMap.h"

#include "engine/reflect/Reflect.h"

namespace quill::test {
QM_TYPE_DERIVED(TestRoundMap, LevelMap)

void TestRoundMap::SetUp(int) {
  Init();
  isFinished = false;
  dynamicContent = gameObject->childCount() > 0 ? gameObject->GetChild(0) : nullptr;
  ++setUpCount;
}

}  // namespace quill::test
