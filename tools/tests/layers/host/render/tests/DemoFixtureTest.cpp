// Tests may use the demo components as fixtures.
#include "demo/Spin.h"
