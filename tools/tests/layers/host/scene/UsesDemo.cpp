#include "demo/Spin.h"
