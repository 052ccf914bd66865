/*
 * Stores the first child at begin; a childless group leaves GroupOne as it was.
 */
#include "game/battle/GroupActor.h"

void GroupActor::MB_Begin() {
    if (transform().childCount() > 0) GroupOne = transform().GetChild(0)->gameObject().ref();
}
