#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fx/EffectManager.h"
#include "tests/game/fx/FxTestSupport.h"

namespace quill {
namespace {

// The sixteen effect kinds a quarter of a second in, in a 4 × 4 grid by kind (0 top left,
// reading on like a page). Sprite-started kinds break a stone wall piece standing in their cell.
// QM_SCREENSHOT_DIR=dir writes the frame as dir/effects_sheet.png.
TEST(EffectsSheet, EverySixteenKindsShowsMidFlight) {
  test::FxWorld w;
  auto& render = w.engine.GetSystem<qm::RenderSystem>();
  render.SetDevice(qm::SdlRenderDevice::Offscreen(800, 800));
  qm::GameObject* camObj = qm::GameObject::Create("Camera");
  camObj->transform->localPosition = {0, 0, -10};
  auto* cam = camObj->AddComponent<qm::Camera>();
  cam->orthographicSize = 5;
  cam->backgroundColor = {0.557f, 0.82f, 0.91f, 1};
  auto* effects = w.Load("prefabs/fx/effect_manager.json")->GetComponent<EffectManager>();
  w.engine.RunFrames(1);

  auto cell = [](int kind) { return qm::Vec2{-3.75f + 2.5f * static_cast<float>(kind % 4), 3.75f - 2.5f * static_cast<float>(kind / 4)}; };
  for (int kind = 0; kind < 16; ++kind) {
    EffectAbstract* e = effects->Get(kind);
    ASSERT_TRUE(e) << kind;
    if (kind >= 6 && kind <= 10) {
      qm::GameObject* wall = qm::GameObject::Create("Wall");
      wall->transform->localPosition = qm::Vec3(cell(kind));
      wall->transform->localScale = {1.2f, 1.2f, 1};
      auto* sr = wall->AddComponent<qm::SpriteRenderer>();
      sr->sprite.SetPath("art/wall.svg");
      e->Active(sr);
      // Breaking and removing take the piece away; burning leaves it standing in the flames.
      if (kind == 7 || kind == 8) wall->SetActive(false);
    } else {
      e->Active(qm::Vec3(cell(kind)) + qm::Vec3(0, -0.3f, 0));
    }
  }
  w.Run(0.25f);
  auto image = render.Capture();
  ASSERT_TRUE(image);
  if (const char* dir = std::getenv("QM_SCREENSHOT_DIR")) render.SaveScreenshot(std::string(dir) + "/effects_sheet.png");

  const uint8_t sky[3] = {142, 209, 232};
  for (int kind = 0; kind < 16; ++kind) {
    const qm::Vec3 centre = cam->WorldToScreenPoint(qm::Vec3(cell(kind)));
    int changed = 0;
    for (int dy = -90; dy <= 90; dy += 6)
      for (int dx = -90; dx <= 90; dx += 6) {
        const int px = static_cast<int>(centre.x) + dx, py = 800 - 1 - (static_cast<int>(centre.y) + dy);
        const uint8_t* p = image->Pixel(px, py);
        changed += std::abs(p[0] - sky[0]) + std::abs(p[1] - sky[1]) + std::abs(p[2] - sky[2]) > 30;
      }
    EXPECT_GT(changed, 20) << "kind " << kind << " shows nothing in its cell";
  }
  qm::Screen::SetSize(540, 960);
}

}  // namespace
}  // namespace quill
