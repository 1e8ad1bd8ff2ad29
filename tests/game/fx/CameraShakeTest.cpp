/*
 * Checks how the camera rig sizes its view to the screen, shakes, zooms and returns to rest. A Rig
 * sets the screen size, wires two cameras to one CameraShake and activates it, after which the
 * tests call an effect and run the engine for a while. Shakes move the cameras themselves, while
 * zooms move the rig's root and change the view size, so the two are read from different objects.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/fx/CameraShake.h"
#include "tests/game/fx/FxTestSupport.h"

namespace quill {
namespace {

// A rig with the main camera and the extra one, on a screen of the given size.
struct Rig : test::FxWorld {
  // The root is inactive until both cameras are listed, and the frame at the end lets the view
  // size settle before a test reads it.
  explicit Rig(int width = 540, int height = 960, float sceneWidth = 5) {
    qm::Screen::SetSize(width, height);
    root = qm::GameObject::Create("Cameras");
    root->SetActive(false);
    shake = root->AddComponent<CameraShake>();
    shake->sceneWidth = sceneWidth;
    for (const char* name : {"Main Camera", "Liquid Camera"}) {
      qm::GameObject* cam = qm::GameObject::Create(name, root);
      cam->transform->localPosition = {0, 0, -10};
      cam->AddComponent<qm::Camera>();
      shake->cams.push_back(cam);
    }
    root->SetActive(true);
    engine.RunFrames(1);
  }
  // The screen size is shared by the whole process, so the default is put back for the tests that
  // follow.
  ~Rig() { qm::Screen::SetSize(540, 960); }
  qm::Camera* Cam(int i) { return shake->cams[static_cast<size_t>(i)]->GetComponent<qm::Camera>(); }
  qm::Vec3 CamPos(int i) { return shake->cams[static_cast<size_t>(i)]->transform->localPosition; }

  qm::GameObject* root = nullptr;
  CameraShake* shake = nullptr;
};

TEST(CameraShake, TheViewFitsTheSceneWidthAndA3By4ScreenKeepsSize5) {
  struct Case {
    int w, h;
    float sceneWidth, size;
  };
  // The usual size is sceneWidth * h / w / 2: 5 * 960 / 540 / 2 = 4.444. Near a 3 by 4 shape it is
  // fixed at 5: the ratios 0.73 and 0.77 fall inside that band, while 0.72 and 0.78 follow the
  // formula again, giving 4.167 and 3.846.
  for (Case c : {Case{540, 960, 5, 4.4444447f}, Case{1080, 2340, 5, 5.4166665f}, Case{768, 1024, 5, 5},
                 Case{768, 1024, 8, 5}, Case{730, 1000, 6, 5}, Case{770, 1000, 6, 5}, Case{720, 1000, 6, 4.1666665f},
                 Case{780, 1000, 6, 3.8461537f},
                 // A landscape desktop window shows the whole height of the level.
                 Case{1280, 720, 5.625f, 5}, Case{1920, 1080, 5.625f, 5}, Case{2560, 1080, 5.625f, 5}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Rig rig(c.w, c.h, c.sceneWidth);
    EXPECT_FLOAT_EQ(rig.Cam(0)->orthographicSize, c.size);
    EXPECT_FLOAT_EQ(rig.shake->defaultSize, c.size);
  }
}

TEST(CameraShake, APowerOfZeroLeavesTheCamerasStill) {
  Rig rig;
  rig.shake->Shake(0, 0.5f);
  for (int i = 0; i < 40; ++i) {
    rig.engine.RunFrames(1);
    EXPECT_EQ(rig.CamPos(0), qm::Vec3(0, 0, -10));
    EXPECT_EQ(rig.CamPos(1), qm::Vec3(0, 0, -10));
  }
}

TEST(CameraShake, AShakeMovesBothCamerasTogetherThenEasesThemBack) {
  Rig rig;
  rig.shake->Shake(0.2f, 0.3f);
  EXPECT_TRUE(rig.shake->isShaking());
  float furthest = 0;
  for (int i = 0; i < 10; ++i) {
    rig.engine.RunFrames(1);
    EXPECT_EQ(rig.CamPos(0), rig.CamPos(1));
    EXPECT_FLOAT_EQ(rig.CamPos(0).z, -10) << "shakes stay in the picture plane";
    // Keeps the largest offset seen, since a single frame of a shake may lie close to the centre.
    furthest = std::max(furthest, qm::Vec2(rig.CamPos(0)).Magnitude());
  }
  EXPECT_GT(furthest, 0.05f);
  // The shake of 0.3 s is over by now; the second half second leaves time for easing back.
  rig.Run(0.5f);
  EXPECT_FALSE(rig.shake->isShaking());
  rig.Run(0.5f);
  EXPECT_NEAR(rig.CamPos(0).x, 0, 1e-4f);
  EXPECT_NEAR(rig.CamPos(0).y, 0, 1e-4f);
}

TEST(CameraShake, ZoomingInWhileAlreadySmallerOnlyMovesTheRig) {
  Rig rig;
  rig.shake->Restore();
  // Both views are already smaller than the requested 4, so zooming "in" must not widen them.
  rig.Cam(0)->orthographicSize = 3;
  rig.Cam(1)->orthographicSize = 3;
  rig.shake->ZoomIn({1.5f, -1, 0}, 4);
  rig.Run(2);
  EXPECT_EQ(rig.root->transform->localPosition, qm::Vec3(1.5f, -1, 0));
  EXPECT_FLOAT_EQ(rig.Cam(0)->orthographicSize, 3);
  EXPECT_FLOAT_EQ(rig.Cam(1)->orthographicSize, 3);
}

TEST(CameraShake, ZoomInShrinksToTheSizeAndZoomOutComesBackWhole) {
  Rig rig;
  const float start = rig.Cam(0)->orthographicSize;
  rig.shake->ZoomIn({1, 2, 0}, 3);
  // At 1.5 units a second the size falls from 4.44 to about 3.69 in this time, still above 3. The
  // target is reached after roughly one second.
  rig.Run(0.5f);
  EXPECT_LT(rig.Cam(0)->orthographicSize, start);
  EXPECT_GT(rig.Cam(0)->orthographicSize, 3) << "1.5 half-height units a second";
  rig.Run(1.5f);
  // The last step may pass slightly below the target, so the size is not compared for equality.
  EXPECT_LE(rig.Cam(0)->orthographicSize, 3);
  EXPECT_NEAR(rig.Cam(1)->orthographicSize, rig.Cam(0)->orthographicSize, 1e-5f);
  EXPECT_EQ(rig.root->transform->localPosition, qm::Vec3(1, 2, 0));

  rig.shake->ZoomOut();
  rig.Run(2);
  EXPECT_EQ(rig.root->transform->localPosition, qm::Vec3(0, 0, 0));
  EXPECT_FLOAT_EQ(rig.Cam(0)->orthographicSize, start);
  EXPECT_FLOAT_EQ(rig.Cam(1)->orthographicSize, start);
}

TEST(CameraShake, RestoreStopsAZoomMidWayAndTheSecondCameraSwitches) {
  Rig rig;
  const float start = rig.Cam(0)->orthographicSize;
  rig.shake->ZoomIn({2, 2, 0}, 2);
  // Shrinking from 4.44 to 2 takes about 1.6 s, so the zoom is still under way here.
  rig.Run(0.3f);
  rig.shake->Restore();
  // Time runs on after the restore, so a zoom that had not been stopped would move the rig or the
  // size again.
  rig.Run(0.5f);
  EXPECT_EQ(rig.root->transform->localPosition, qm::Vec3(0, 0, 0));
  EXPECT_FLOAT_EQ(rig.Cam(0)->orthographicSize, start);
  EXPECT_FLOAT_EQ(rig.Cam(1)->orthographicSize, start);

  rig.shake->SetActiveSecondCamera(false);
  EXPECT_FALSE(rig.shake->cams[1]->activeSelf());
  rig.shake->SetActiveSecondCamera(true);
  EXPECT_TRUE(rig.shake->cams[1]->activeSelf());
}

}  // namespace
}  // namespace quill
