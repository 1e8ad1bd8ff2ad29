/*
 * Steps the spawner's fill alpha every frame and turns the direction round when it reaches 0 or 1.
 */
#include "game/modes/AlphaChannelPicker.h"

#include "engine/reflect/Reflect.h"
#include "game/modes/LiquidSpawner.h"

namespace quill {
QM_FIELDS(AlphaChannelPicker, WSpawner)

void AlphaChannelPicker::Update() {
  LiquidSpawner* spawner = WSpawner.get();
  if (!spawner) return;
  float& alpha = spawner->fillColor.a;
  alpha += wise * 0.01f;
  if (alpha >= 1 || alpha <= 0) wise = -wise;
}

}  // namespace quill
