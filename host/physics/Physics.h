// Queries and settings of the current world's physics: ray casts against a layer mask, gravity
// and which layers collide.
#pragma once

#include <cstdint>
#include <limits>

#include "host/core/EnumNames.h"
#include "host/core/Math.h"

namespace host {

class Collider;
class GameObject;
class Rigidbody;

// A layer mask: bit n stands for layer n.
using LayerMask = int32_t;
constexpr LayerMask kAllLayers = -1;
constexpr LayerMask LayerBit(int layer) {
    return static_cast<LayerMask>(1u << (layer & 31));
}

// Whether ray casts report trigger colliders; they skip them by default.
enum class QueryTriggers { Ignore, Collide };
MECH_ENUM_NAMES(QueryTriggers, Ignore, Collide)

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object
    Rigidbody* rigidbody = nullptr;    // the body the collider moves with, if any
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The first enabled collider on a layer of `layerMask` that the ray from `origin` along
    // `direction` meets within `maxDistance` (infinite allowed). A ray starting inside a
    // collider does not hit that collider.
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                        LayerMask layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);

    static Vec3 gravity();
    static void SetGravity(Vec3 g);
    // Solid collisions and trigger contacts between the two layers on or off (all on at first).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
};

}  // namespace host
