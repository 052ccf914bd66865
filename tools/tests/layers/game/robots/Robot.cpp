#include "host/core/Fine.h"
#include "host/physics/Clean.h"
#include <GL/glew.h>
#include <DetourCrowd.h>
