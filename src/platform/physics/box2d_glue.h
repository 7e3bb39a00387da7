// Box2D glue shared by the physics world's files: conversions and shape tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include <box2d/box2d.h>

#include "platform/physics/physics.h"

namespace rw::physics_detail {

// The smaller id goes into the high half, so both orders give one key: (7, 3) and (3, 7) both
// become 3 * 2^32 + 7. Sorted keys therefore run by the older shape first.
inline std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

inline b2Vec2 B2(glm::vec2 v) {
    return {v.x, v.y};
}
inline glm::vec2 G(const b2Vec2& v) {
    return {v.x, v.y};
}

// Holds only for fixtures made by SyncCollider, which stores the Collider's address in the user
// data.
inline Collider* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// Centre of the rectangle shared by both bounding boxes: x spans 0 to 4 and 3 to 9 share 3 to 4,
// giving 3.5.
inline glm::vec2 AabbCentre(const b2Fixture& a, const b2Fixture& b) {
    b2AABB ba, bb;
    a.GetShape()->ComputeAABB(&ba, a.GetBody()->GetTransform(), 0);
    b.GetShape()->ComputeAABB(&bb, b.GetBody()->GetTransform(), 0);
    const glm::vec2 lo(std::max(ba.lowerBound.x, bb.lowerBound.x),
                       std::max(ba.lowerBound.y, bb.lowerBound.y));
    const glm::vec2 hi(std::min(ba.upperBound.x, bb.upperBound.x),
                       std::min(ba.upperBound.y, bb.upperBound.y));
    return 0.5f * (lo + hi);
}

// Exact shape test at the current body poses; child index 0 suffices because boxes and circles
// have a single child.
inline bool Overlap(const b2Fixture& a, const b2Fixture& b) {
    return b2TestOverlap(a.GetShape(), 0, b.GetShape(), 0, a.GetBody()->GetTransform(),
                         b.GetBody()->GetTransform());
}

}  // namespace rw::physics_detail
