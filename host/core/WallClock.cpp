/*
 * Formats the local time into a 64-byte buffer; text that does not fit comes back empty.
 */
#include "host/core/WallClock.h"

#include <ctime>

namespace host {

std::string LocalTimeString(const char* format) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    size_t n = std::strftime(text, sizeof text, format, &local);
    return std::string(text, n);
}

}  // namespace host
