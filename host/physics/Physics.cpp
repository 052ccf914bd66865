/*
 * Passes static calls on to the physics scene of the current world. The scene is looked up on each
 * call and nothing is stored here, so settings belong to one world's scene and do not carry over
 * to another.
 */
#include "host/physics/Physics.h"

#include "host/core/World.h"
#include "host/physics/PhysicsScene.h"

namespace host {

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                      QueryTriggers triggers) {
    return PhysicsScene::Of(World::Current())
        .Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask,
                      QueryTriggers triggers) {
    // The details of the hit are dropped; the answer follows the same rules as the full overload.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

Vec3 Physics::gravity() {
    return PhysicsScene::Of(World::Current()).gravity();
}
void Physics::SetGravity(Vec3 g) {
    PhysicsScene::Of(World::Current()).SetGravity(g);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsScene::Of(World::Current()).IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return PhysicsScene::Of(World::Current()).GetIgnoreLayerCollision(layerA, layerB);
}

}  // namespace host
