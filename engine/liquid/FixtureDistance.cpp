#include "engine/liquid/FixtureDistance.h"

#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

namespace qm {

namespace {

// Nearest point of segment ab to p, all in the body's frame.
b2Vec2 ClosestOnSegment(const b2Vec2& a, const b2Vec2& b, const b2Vec2& p) {
  const b2Vec2 ab = b - a;
  const float len2 = b2Dot(ab, ab);
  float t = len2 > 0 ? b2Dot(p - a, ab) / len2 : 0;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return a + t * ab;
}

// Distance and outward normal from a point outside (or on) a rounded shape's core.
bool FromCore(const b2Vec2& p, const b2Vec2& nearest, float skin, float reach, float& distance, b2Vec2& normal,
              const b2Vec2& fallbackNormal) {
  const b2Vec2 d = p - nearest;
  const float len = d.Length();
  distance = len - skin;
  if (distance >= reach) return false;
  normal = len > 1e-6f ? (1 / len) * d : fallbackNormal;
  return true;
}

bool Polygon(const b2PolygonShape& s, const b2Vec2& p, float reach, float& distance, b2Vec2& normal) {
  int best = 0;
  float separation = -b2_maxFloat;
  for (int i = 0; i < s.m_count; ++i) {
    const float sep = b2Dot(s.m_normals[i], p - s.m_vertices[i]);
    if (sep > separation) {
      separation = sep;
      best = i;
    }
  }
  if (separation - s.m_radius >= reach) return false;
  if (separation <= 0) {
    distance = separation - s.m_radius;
    normal = s.m_normals[best];
    return true;
  }
  // Outside: the nearest point is on one of the two edges meeting the best face's ends, or on it.
  float bestLen2 = b2_maxFloat;
  b2Vec2 nearest = s.m_vertices[best];
  for (int i = 0; i < s.m_count; ++i) {
    const b2Vec2 c = ClosestOnSegment(s.m_vertices[i], s.m_vertices[(i + 1) % s.m_count], p);
    const float len2 = b2DistanceSquared(c, p);
    if (len2 < bestLen2) {
      bestLen2 = len2;
      nearest = c;
    }
  }
  return FromCore(p, nearest, s.m_radius, reach, distance, normal, s.m_normals[best]);
}

bool Edge(const b2EdgeShape& s, const b2Vec2& p, float reach, float& distance, b2Vec2& normal) {
  const b2Vec2 nearest = ClosestOnSegment(s.m_vertex1, s.m_vertex2, p);
  // A point right on the edge leaves by the edge's left side, the side a chain's inside faces away from.
  b2Vec2 side = s.m_vertex2 - s.m_vertex1;
  side.Normalize();
  return FromCore(p, nearest, s.m_radius, reach, distance, normal, b2Vec2(side.y, -side.x));
}

}  // namespace

bool FixtureDistance::Measure(const b2Fixture& fixture, int child, Vec2 point, float reach, FixtureDistance& out) {
  const b2Transform& xf = fixture.GetBody()->GetTransform();
  const b2Vec2 p = b2MulT(xf, b2Vec2(point.x, point.y));
  float distance = 0;
  b2Vec2 normal(0, 1);
  bool isNear = false;
  const b2Shape* shape = fixture.GetShape();
  switch (shape->GetType()) {
    case b2Shape::e_circle: {
      const auto& c = *static_cast<const b2CircleShape*>(shape);
      isNear = FromCore(p, c.m_p, c.m_radius, reach, distance, normal, b2Vec2(0, 1));
      break;
    }
    case b2Shape::e_polygon:
      isNear = Polygon(*static_cast<const b2PolygonShape*>(shape), p, reach, distance, normal);
      break;
    case b2Shape::e_edge:
      isNear = Edge(*static_cast<const b2EdgeShape*>(shape), p, reach, distance, normal);
      break;
    case b2Shape::e_chain: {
      b2EdgeShape edge;
      static_cast<const b2ChainShape*>(shape)->GetChildEdge(&edge, child);
      isNear = Edge(edge, p, reach, distance, normal);
      break;
    }
    default:
      break;
  }
  if (!isNear) return false;
  const b2Vec2 n = b2Mul(xf.q, normal);
  out.distance = distance;
  out.normal = {n.x, n.y};
  return true;
}

}  // namespace qm
