// The local wall-clock time as text, for file names and log stamps.
#pragma once

#include <string>

namespace host {

// The current local time through strftime's `format`, e.g. "%Y%m%d-%H%M%S".
std::string LocalTimeString(const char* format);

}  // namespace host
