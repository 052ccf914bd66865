#include "shell/GameLevelActor.h"
