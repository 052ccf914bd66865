// A test of a lower layer may drive the program.
#include "app/Registration.h"
