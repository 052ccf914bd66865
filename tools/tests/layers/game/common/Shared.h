#pragma once
// Planted: the lowest subsystem, seen by all.
#include <string>
