#pragma once
#include "host/physics/Rigidbody.h"
