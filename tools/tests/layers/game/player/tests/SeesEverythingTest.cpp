// Planted: tests may include any subsystem.
#include "game/robots/UsesRigidbody.h"
