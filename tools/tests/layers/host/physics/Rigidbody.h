#pragma once
#include "host/physics/BulletBody.h"
