#pragma once
// Planted: a header of an earlier subsystem that includes a later one.
#include "game/robots/UsesRigidbody.h"
