#include "game/robots/QueueManager.h"
