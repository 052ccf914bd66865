#include "host/scene/UsesGame.h"

#include "framework/Manager.h"
