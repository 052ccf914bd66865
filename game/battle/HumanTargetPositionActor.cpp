/*
 * Hides the position's own marker mesh at the start, if present.
 */
#include "game/battle/HumanTargetPositionActor.h"

#include "host/gfx/MeshRenderer.h"

void HumanTargetPositionActor::MB_Begin() {
    if (host::MeshRenderer* marker = GetComponent<host::MeshRenderer>()) marker->SetEnabled(false);
}
