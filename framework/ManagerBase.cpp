#include "framework/ManagerBase.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "framework/CoreManager.h"
#include "host/core/World.h"

namespace Vantoro::ManagerFramework {

namespace {

// Removes the first element equal to value; true when one was found.
template <class T>
bool RemoveFirst(std::vector<T>& list, const T& value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// Event names are short: hash and compare them a word at a time, inline.
uint64_t LoadWord(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The last n (< 8) bytes of a name of `size` bytes ending at end, without a byte loop: an
// overlapping word for long names, two overlapping halves or three bytes for short ones.
uint64_t LoadTail(const char* end, size_t n, size_t size) {
    if (n == 0) return 0;
    if (size >= 8) return LoadWord(end - 8);
    if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, end - n, 4);
        std::memcpy(&b, end - 4, 4);
        return a | (uint64_t(b) << 32);
    }
    const auto* p = reinterpret_cast<const unsigned char*>(end - n);
    return p[0] | (uint64_t(p[n / 2]) << 8) | (uint64_t(p[n - 1]) << 16);
}

size_t HashName(std::string_view name) {
    const char* p = name.data();
    size_t n = name.size();
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    for (; n >= 8; p += 8, n -= 8) {
        h = (h ^ LoadWord(p)) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    h = (h ^ LoadTail(name.data() + name.size(), n, name.size())) * 0x94D049BB133111EBull;
    h ^= h >> 29;
    return static_cast<size_t>(h);
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    size_t n = a.size();
    for (; n >= 8; p += 8, q += 8, n -= 8)
        if (LoadWord(p) != LoadWord(q)) return false;
    return LoadTail(a.data() + a.size(), n, a.size()) == LoadTail(b.data() + b.size(), n, b.size());
}

}  // namespace

ManagerBase::ManagerBase() : actorsSnapshot_(std::make_shared<const ActorList>()) {}

size_t ManagerBase::TableIndex(Priority priority) {
    switch (priority) {
        case Priority::High:
            return 0;
        case Priority::Low:
            return 2;
        default:
            return 1;
    }
}

void ManagerBase::Replace(PriorityList& entry) {
    auto fresh = std::make_unique<const SubscriptionList>(entry.list);
    if (publishDepth_ > 0 && entry.snapshot) retired_.push_back(std::move(entry.snapshot));
    entry.snapshot = std::move(fresh);
}

ManagerBase::EventTables* ManagerBase::FindEvent(std::string_view name, size_t hash) const {
    if (events_.empty()) return nullptr;
    const size_t mask = events_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const EventSlot& slot = events_[i];
        if (!slot.tables) return nullptr;
        if (slot.hash == hash && SameName(slot.name, name)) return slot.tables.get();
    }
}

ManagerBase::EventTables& ManagerBase::AddEvent(std::string_view name) {
    const size_t hash = HashName(name);
    if (EventTables* found = FindEvent(name, hash)) return *found;
    // Kept at most half full, so a probe always ends at a free slot.
    if ((eventCount_ + 1) * 2 > events_.size()) {
        std::vector<EventSlot> old = std::move(events_);
        events_ = std::vector<EventSlot>(std::max<size_t>(16, old.size() * 2));
        const size_t mask = events_.size() - 1;
        for (EventSlot& slot : old) {
            if (!slot.tables) continue;
            size_t i = slot.hash & mask;
            while (events_[i].tables) i = (i + 1) & mask;
            events_[i] = std::move(slot);
        }
    }
    const size_t mask = events_.size() - 1;
    size_t i = hash & mask;
    while (events_[i].tables) i = (i + 1) & mask;
    events_[i] = EventSlot{hash, std::string(name), std::make_unique<EventTables>()};
    ++eventCount_;
    return *events_[i].tables;
}

void ManagerBase::Subscribe(std::string_view managerEvent, const Subscription& subscription,
                            Priority priority) {
    PriorityList& entry = AddEvent(managerEvent)[TableIndex(priority)];
    entry.list.push_back(subscription);
    Replace(entry);
    if (CoreManager::ShowLogs())
        CoreManager::Log(LogLevel::Info, subscription.ToString() + " Subscribed! ManagerEvent: \"" +
                                             std::string(managerEvent) +
                                             "\" Priority: " + PriorityName(priority));
}

void ManagerBase::Unsubscribe(std::string_view managerEvent, const Subscription& subscription,
                              Priority priority) {
    if (EventTables* tables = FindEvent(managerEvent, HashName(managerEvent))) {
        PriorityList& entry = (*tables)[TableIndex(priority)];
        if (RemoveFirst(entry.list, subscription)) Replace(entry);
    }
    if (CoreManager::ShowLogs())
        CoreManager::Log(LogLevel::Info, subscription.ToString() + " Unsubscribed! ManagerEvent: \"" +
                                             std::string(managerEvent) +
                                             "\" Priority: " + PriorityName(priority));
}

ManagerBase::SubscriptionList ManagerBase::Subscriptions(std::string_view managerEvent,
                                                         Priority priority) const {
    const EventTables* tables = FindEvent(managerEvent, HashName(managerEvent));
    if (!tables) return {};
    const auto& snapshot = (*tables)[TableIndex(priority)].snapshot;
    return snapshot ? *snapshot : SubscriptionList{};
}

void ManagerBase::Publish_(std::string_view managerEvent, host::Args arguments) {
    if (EventTables* found = FindEvent(managerEvent, HashName(managerEvent))) {
        EventTables& tables = *found;
        struct Depth {
            ManagerBase& m;
            explicit Depth(ManagerBase& manager) : m(manager) { ++m.publishDepth_; }
            ~Depth() {
                if (--m.publishDepth_ == 0) m.retired_.clear();
            }
        } depth(*this);
        for (PriorityList& level : tables) {
            // Fetched when the level's turn begins: handlers of an earlier level may have
            // replaced it.
            const SubscriptionList* snapshot = level.snapshot.get();
            if (!snapshot) continue;
            for (const Subscription& s : *snapshot)
                if (s.live()) s(arguments);
        }
    }
    if (CoreManager::ShowLogs())
        CoreManager::Log(LogLevel::Info, "Published! ManagerEvent: \"" + std::string(managerEvent) + "\"",
                         arguments);
}

bool ManagerBase::OnPull(ActorBase& /*actor*/, std::string_view managerEvent, host::Args arguments) {
    Publish_(managerEvent, arguments);
    return true;
}

void ManagerBase::RegisterActor_(ActorBase& actor) {
    const std::type_index type = typeid(actor);
    ActorList& list = actors_[type];
    list.push_back(host::Ref<ActorBase>(&actor));
    actorsCache_[type] = std::make_shared<const ActorList>(list);
    sActors_.push_back(host::Ref<ActorBase>(&actor));
    actorsSnapshot_ = std::make_shared<const ActorList>(sActors_);
    actor.registered_ = true;
    if (CoreManager::ShowLogs())
        CoreManager::Log(LogLevel::Info, host::DemangledName(typeid(actor)) + " Registered!");
}

void ManagerBase::UnregisterActor_(ActorBase& actor) {
    const std::type_index type = typeid(actor);
    auto it = actors_.find(type);
    if (it == actors_.end()) return;
    const host::Ref<ActorBase> ref(&actor);
    RemoveFirst(it->second, ref);
    actorsCache_[type] = std::make_shared<const ActorList>(it->second);
    RemoveFirst(sActors_, ref);
    actorsSnapshot_ = std::make_shared<const ActorList>(sActors_);
    actor.registered_ = false;
    actor.Destroy_();
    if (CoreManager::ShowLogs())
        CoreManager::Log(LogLevel::Info, host::DemangledName(typeid(actor)) + " Unregistered!");
}

void ManagerBase::Destroy_() {
    Listen(false);
    CoreManager::Log(LogLevel::Info, "Listen status: False");
    host::World::Current().Destroy(*this);
}

void ManagerBase::Destroy() {
    CoreManager::Log(LogLevel::Warning, "Manager destroying...");
    Destroy_();
}

void ManagerBase::Begin_() {
    Listen(true);
    CoreManager::Log(LogLevel::Info, "Listen status: True");
}

void ManagerBase::Listen_(bool status) {
    host::World& world = host::World::Current();
    if (status) {
        if (sceneListener_ != 0) return;
        // Bound by handle: a manager destroyed without unlistening is simply not called.
        sceneListener_ = world.AddActiveSceneChanged(
            [self = host::Ref<ManagerBase>(this)](const host::Scene& current, const host::Scene& next) {
                if (ManagerBase* m = self.Get()) m->ChangedActiveScene(current, next);
            });
    } else if (sceneListener_ != 0) {
        world.RemoveActiveSceneChanged(sceneListener_);
        sceneListener_ = 0;
    }
}

void ManagerBase::ChangedActiveScene(const host::Scene& /*current*/, const host::Scene& /*next*/) {
    if (Persistent) return;
    CoreManager::Log(LogLevel::Warning, "_IsSingletonManager is false!");
    Destroy();
}

}  // namespace Vantoro::ManagerFramework
