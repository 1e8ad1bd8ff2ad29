/*
 * Runs Init, clears isFinished, then calls Active, ignoring the int argument.
 */
#include "ScreensRoundMap.h"

#include "engine/reflect/Reflect.h"

namespace quill::test {
QM_TYPE_DERIVED(ScreensRoundMap, LevelMap)

void ScreensRoundMap::SetUp(int) {
  Init();
  isFinished = false;
  Active();
}

}  // namespace quill::test
