/*
 * Hides each of the five hit marks whose ref resolves to an object.
 */
#include "game/robots/targetactor.h"

void targetactor::MB_Begin() {
    for (const auto* mark : {&bullet1, &bullet2, &bullet3, &bullet4, &bullet5})
        if (host::GameObject* m = mark->Get()) m->SetActive(false);
}
