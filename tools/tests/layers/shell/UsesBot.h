// Planted: the shell reaching up to the autoplayer.
#pragma once
#include "bot/Autoplayer.h"
