// A bus event's name, interned once for the whole program: the game's event names are
// constants, and a publish by one finds its event by number, without hashing or comparing the
// name. Publishing and subscribing by the plain string still work and reach the same event.
//
//   static const EventName kGameInit("GameStatus_Init");
//   Publish(kGameInit, level);
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Vantoro::ManagerFramework {

class EventName {
public:
    explicit EventName(std::string_view name) : id_(Intern(name)) {}

    uint32_t id() const { return id_; }
    std::string_view name() const { return Names()[id_]; }
    // Wherever a bus takes a plain name (a subscription, an actor's push) a constant serves.
    operator std::string_view() const { return name(); }

    // The number of a name: the same for the same name, counting from 0.
    static uint32_t Intern(std::string_view name) {
        auto& ids = Ids();
        if (auto it = ids.find(name); it != ids.end()) return it->second;
        const auto id = static_cast<uint32_t>(Names().size());
        Names().emplace_back(name);
        ids.emplace(Names().back(), id);
        return id;
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static std::deque<std::string>& Names() {  // a deque: the names never move
        static std::deque<std::string> names;
        return names;
    }
    static std::unordered_map<std::string_view, uint32_t, Hash, std::equal_to<>>& Ids() {
        static std::unordered_map<std::string_view, uint32_t, Hash, std::equal_to<>> ids;
        return ids;
    }

    uint32_t id_;
};

}  // namespace Vantoro::ManagerFramework
