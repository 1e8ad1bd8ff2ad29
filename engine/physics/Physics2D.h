#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"

namespace qm {

class Collider2D;

// Queries and settings of the current engine's physics world. Layer masks have bit
// (1 << layer) set for each layer to consider. Triggers are reported unless the world's
// `queriesHitTriggers` is off. A ray that starts inside a collider does not report it.
class Physics2D {
 public:
  static constexpr uint32_t AllLayers = 0xffffffffu;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static Vec2 gravity();
  static void SetGravity(Vec2 g);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);

  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);

  // The closest hit along the ray, or an empty hit.
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = Infinity, uint32_t layerMask = AllLayers);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = Infinity,
                                              uint32_t layerMask = AllLayers);
  // A box of `size` turned by `angle` degrees swept from `origin`; the first collider it
  // touches. With no travel it reports a collider the box overlaps, at fraction 0.
  static RaycastHit2D BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance = Infinity,
                              uint32_t layerMask = AllLayers);

  static Collider2D* OverlapCircle(Vec2 center, float radius, uint32_t layerMask = AllLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask = AllLayers);
  static Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = AllLayers);
  static std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask = AllLayers);
  static Collider2D* OverlapBox(Vec2 center, Vec2 size, float angle, uint32_t layerMask = AllLayers);
  static std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angle, uint32_t layerMask = AllLayers);

  // The collider under a world point that is drawn on top: the highest sorting order of its
  // object's renderer wins; between equal orders the one nearest the camera (smaller world z)
  // wins; then the first found. Triggers count; every layer counts.
  static Collider2D* PickTopmost(Vec2 worldPoint);
};

}  // namespace qm
