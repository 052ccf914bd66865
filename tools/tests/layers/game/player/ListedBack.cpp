// Planted: a back edge that the list allows.
#include "game/robots/UsesRigidbody.h"
