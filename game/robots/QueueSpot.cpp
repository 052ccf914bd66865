/*
 * Turns a spot's name into its number and keeps a queue's free list in step with the spot's
 * isEmpty flag, without ever listing a spot twice.
 */
#include "game/robots/QueueSpot.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

namespace QueueSpot {

int32_t ParseNumber(std::string_view name) {
    int32_t number = 0;
    const char* end = name.data() + name.size();
    const auto [ptr, ec] = std::from_chars(name.data(), end, number);
    // The parser stops at the first foreign character, so "12a" fails on ptr; "+5" and a number
    // too large fail on ec.
    if (name.empty() || ec != std::errc() || ptr != end)
        throw std::runtime_error("spot name \"" + std::string(name) + "\" is not a 32-bit number");
    return number;
}

void Upkeep(std::vector<host::Ref<host::GameObject>>& list, const host::GameObject& spot, bool isEmpty,
            bool fisrtAdd) {
    const host::Ref<host::GameObject> self = spot.ref();
    auto at = std::find(list.begin(), list.end(), self);
    if (!isEmpty) {
        if (at != list.end()) list.erase(at);
    } else if (at == list.end()) {
        if (fisrtAdd)
            list.push_back(self);
        else
            list.insert(list.begin(), self);
    }
}

}  // namespace QueueSpot
