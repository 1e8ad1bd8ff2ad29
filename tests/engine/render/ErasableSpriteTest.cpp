#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ErasableSprite.h"

using namespace qm;

namespace {
// A block of earth 4 × 1 world units centred on the origin, and balls to drop on it.
class ErasableTest : public ::testing::Test {
 protected:
  ErasableTest() {
    GameObject* go = GameObject::Create("Earth");
    go->SetActive(false);
    block = go->AddComponent<ErasableSprite>();
    block->SetSprite(Sprite::Create(fixture::SolidTexture(200, 50, {120, 80, 40, 255}), 50));
    go->SetActive(true);
  }

  Rigidbody2D* Ball(Vec2 at, float radius) {
    GameObject* go = GameObject::Create("Ball");
    go->transform->localPosition = Vec3(at);
    auto* rb = go->AddComponent<Rigidbody2D>();
    go->AddComponent<CircleCollider2D>()->radius = radius;
    return rb;
  }

  // The earth's collider under a point, if any.
  bool SolidAt(Vec2 p) {
    for (Collider2D* c : Physics2D::OverlapPointAll(p))
      if (c->gameObject == block->gameObject) return true;
    return false;
  }

  void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds * 50 + 0.5f), 0.02f); }

  void DigColumn(float x, float width) {
    for (float y = 0.8f; y >= -0.8f; y -= 0.05f) block->Stamp({x, y}, {width, width}, 0, StampShape::Round);
  }

  Engine engine;
  ErasableSprite* block = nullptr;
};
}  // namespace

TEST_F(ErasableTest, StartsSolidWithAColliderOfItsShape) {
  Run(0.02f);
  ASSERT_NE(block->GetComponent<PolygonCollider2D>(), nullptr);
  EXPECT_FALSE(block->colliderPaths().empty());
  EXPECT_TRUE(SolidAt({0, 0}));
  EXPECT_TRUE(SolidAt({1.9f, 0.45f}));
  EXPECT_FALSE(SolidAt({2.1f, 0}));
}

TEST_F(ErasableTest, StampClearsMaskAndColliderTogether) {
  Run(0.02f);
  EXPECT_TRUE(block->Stamp({0, 0}, {0.8f, 0.8f}, 0, StampShape::Round));
  EXPECT_FLOAT_EQ(block->SolidityAt({0, 0}), 0);
  EXPECT_FLOAT_EQ(block->SolidityAt({1, 0}), 1);
  Run(0.02f);  // the next step already uses the new outline
  EXPECT_FALSE(SolidAt({0, 0}));
  EXPECT_TRUE(SolidAt({1, 0}));
  // A stamp that misses the sprite changes nothing.
  EXPECT_FALSE(block->Stamp({5, 5}, {0.5f, 0.5f}, 0, StampShape::Round));
}

TEST_F(ErasableTest, BallFallsThroughADugChannelOnly) {
  Rigidbody2D* overChannel = Ball({0, 1.5f}, 0.15f);
  Rigidbody2D* overEarth = Ball({1.2f, 1.5f}, 0.15f);
  DigColumn(0, 0.6f);
  Run(2);
  EXPECT_LT(overChannel->position().y, -1.0f) << "the ball should have dropped through the channel";
  EXPECT_GT(overEarth->position().y, 0.5f) << "the ball on undug earth should rest on it";
  EXPECT_LT(overEarth->position().y, 0.8f);
}

TEST_F(ErasableTest, EnclosedHoleStaysHollow) {
  Run(0.02f);
  block->Stamp({0, 0}, {0.5f, 0.5f}, 0, StampShape::Round);
  Run(0.02f);
  EXPECT_FALSE(SolidAt({0, 0}));
  EXPECT_TRUE(SolidAt({0, 0.4f}));
  EXPECT_TRUE(SolidAt({0, -0.4f}));
  // A small ball inside the hole settles on its floor instead of being thrown out.
  Rigidbody2D* ball = Ball({0, 0}, 0.08f);
  Run(1);
  EXPECT_NEAR(ball->position().x, 0, 0.1f);
  EXPECT_LT(ball->position().y, -0.05f);
  EXPECT_GT(ball->position().y, -0.25f);
}

TEST_F(ErasableTest, HardnessErasesInSteps) {
  block->Stamp({0, 0}, {0.4f, 0.4f}, 0, StampShape::Round, 0.5f);
  EXPECT_NEAR(block->SolidityAt({0, 0}), 0.5f, 0.01f);
  block->Stamp({0, 0}, {0.4f, 0.4f}, 0, StampShape::Round, 0.5f);
  EXPECT_NEAR(block->SolidityAt({0, 0}), 0.0f, 0.01f);
}

TEST_F(ErasableTest, RectStampFollowsItsAngle) {
  // A long thin rectangle turned 45°: its ends reach along the diagonal only.
  block->Stamp({0, 0}, {0.1f, 1.2f}, -45, StampShape::Rect);
  EXPECT_FLOAT_EQ(block->SolidityAt({0.35f, 0.35f}), 0);
  EXPECT_FLOAT_EQ(block->SolidityAt({-0.35f, -0.35f}), 0);
  EXPECT_FLOAT_EQ(block->SolidityAt({-0.35f, 0.35f}), 1);
  EXPECT_FLOAT_EQ(block->SolidityAt({0, 0.45f}), 1);
}

TEST_F(ErasableTest, StampAllHonoursTheLayerMask) {
  block->gameObject->layer = 9;
  EXPECT_EQ(ErasableSprite::StampAll({0, 0}, {0.4f, 0.4f}, 0, StampShape::Round, 1, ~(1 << 9)), 0);
  EXPECT_FLOAT_EQ(block->SolidityAt({0, 0}), 1);
  EXPECT_EQ(ErasableSprite::StampAll({0, 0}, {0.4f, 0.4f}, 0, StampShape::Round, 1, 1 << 9), 1);
  EXPECT_FLOAT_EQ(block->SolidityAt({0, 0}), 0);
}

TEST_F(ErasableTest, ErasedPixelsAreTransparentOnScreen) {
  auto& render = engine.GetSystem<RenderSystem>();
  render.SetDevice(SdlRenderDevice::Offscreen(200, 200));
  auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
  cam->orthographicSize = 2.5f;
  cam->backgroundColor = {0, 0, 1, 1};
  block->Stamp({0, 0}, {0.6f, 0.6f}, 0, StampShape::Round);
  engine.Frame(1.0f / 60);
  auto image = render.Capture();
  const uint8_t* hole = image->Pixel(100, 100);
  const uint8_t* earth = image->Pixel(160, 100);
  EXPECT_EQ(hole[2], 255);  // background shows through
  EXPECT_EQ(earth[0], 120);
}

// After every stamp of a dig, the collider equals the one built in one go from a picture that
// already has those holes, so working out only the stamped blocks loses nothing.
TEST_F(ErasableTest, ColliderAfterEachStampEqualsOneBuiltWholeFromTheDugPicture) {
  struct Dig {
    Vec2 at, size;
    float angle;
    StampShape shape;
  };
  const Dig digs[] = {
      {{-1.2f, 0.3f}, {0.4f, 0.4f}, 0, StampShape::Round},     // a bite out of the top
      {{0.0f, 0.0f}, {0.3f, 0.25f}, 0, StampShape::Round},     // an enclosed hole
      {{0.9f, -0.1f}, {0.6f, 0.15f}, 30, StampShape::Rect},    // a turned slot
      {{1.98f, 0.0f}, {0.3f, 1.2f}, 0, StampShape::Rect},      // across the right edge
      {{0.1f, 0.05f}, {0.35f, 0.3f}, 0, StampShape::Round},    // widening the hole
      {{-0.62f, 0.0f}, {0.07f, 0.07f}, 0, StampShape::Round},  // a pinprick inside one block
  };
  const int w = 200, h = 50;
  const float ppu = 50;
  for (const Dig& d : digs) {
    ASSERT_TRUE(block->Stamp(d.at, d.size, d.angle, d.shape));
    auto dug = std::make_shared<Texture>(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Vec2 centre{-2 + (static_cast<float>(x) + 0.5f) / ppu, -0.5f + (static_cast<float>(h - y) - 0.5f) / ppu};
        uint8_t* p = dug->Pixel(x, y);
        p[0] = 120, p[1] = 80, p[2] = 40;
        p[3] = static_cast<uint8_t>(std::lround(block->SolidityAt(centre) * 255));
      }
    GameObject* go = GameObject::Create("Whole");
    go->SetActive(false);
    auto* whole = go->AddComponent<ErasableSprite>();
    whole->SetSprite(Sprite::Create(dug, ppu));
    go->SetActive(true);

    const auto& got = block->colliderPaths();
    const auto& want = whole->colliderPaths();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      ASSERT_EQ(got[i].size(), want[i].size()) << "path " << i;
      for (size_t k = 0; k < want[i].size(); ++k) {
        EXPECT_EQ(got[i][k].x, want[i][k].x);
        EXPECT_EQ(got[i][k].y, want[i][k].y);
      }
    }
    Object::DestroyImmediate(go);
  }
}
