// What the three kinds of queue spot share: the spot number read from the object's name, and the
// upkeep that keeps a spot in or out of its queue's free list.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/core/GameObject.h"
#include "host/core/Ref.h"

namespace QueueSpot {

// The whole name as a decimal 32-bit number; a name that is not one is a content error (thrown,
// naming the name).
int32_t ParseNumber(std::string_view name);

// A claimed spot leaves the list; a free one missing from it is appended while fisrtAdd is set,
// else put first.
void Upkeep(std::vector<host::Ref<host::GameObject>>& list, const host::GameObject& spot, bool isEmpty,
            bool fisrtAdd);

// Claims entry `index` of a free list (a queue's spots or a station's positions) for a robot: the
// place is marked taken and leaves the list at once, so a second claim in the same frame gets
// another one. Destroyed entries in front of it are dropped. None when the list runs out.
template <class Place>
host::GameObject* Claim(std::vector<host::Ref<host::GameObject>>& list, size_t index = 0) {
    while (index < list.size()) {
        host::GameObject* place = list[index].Get();
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        if (!place) continue;
        if (Place* p = place->GetComponent<Place>()) p->isEmpty = false;
        return place;
    }
    return nullptr;
}

// Stable sort of a list of spots or positions by their numbers (`nameNumber` of a Place), each read
// once; entries whose place is gone sort last. Equal numbers keep their order through the
// entries' places, so the sort needs no buffer of its own (a stable sort would take one from the
// heap at every call, every frame).
template <class Place>
void SortByNumber(std::vector<host::Ref<host::GameObject>>& list) {
    struct Keyed {
        int32_t number;
        size_t place;
        host::Ref<host::GameObject> entry;
    };
    thread_local std::vector<Keyed> keyed;
    keyed.clear();
    for (const auto& r : list) {
        const host::GameObject* o = r.Get();
        const Place* p = o ? o->GetComponent<Place>() : nullptr;
        keyed.push_back(Keyed{p ? p->nameNumber : INT32_MAX, keyed.size(), r});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.number != b.number ? a.number < b.number : a.place < b.place;
    });
    for (size_t i = 0; i < list.size(); ++i) list[i] = keyed[i].entry;
}

// Once a queue lists exactly eight spots, returning spots go to the front.
inline void CheckFirstAdd(const std::vector<host::Ref<host::GameObject>>& list, bool& fisrtAdd) {
    if (list.size() == 8) fisrtAdd = false;
}

}  // namespace QueueSpot
