#include "host/physics/Clean.h"
#include <btBulletDynamicsCommon.h>
