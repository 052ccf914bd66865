#include "framework/ManagerBase.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "framework/CoreManager.h"
#include "host/core/Fault.h"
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

// Event names are short: they are keyed and hashed a word at a time, inline, without a byte
// loop. Overlapping loads cover a name of up to 16 bytes completely.
constexpr size_t kShortName = 16;

uint64_t Load64(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

uint32_t Load32(const char* p) {
    uint32_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

struct NameKey {
    uint64_t head = 0;
    uint64_t tail = 0;
    size_t size = 0;
    uint64_t hash = 0;
};

// Equal keys of names of at most kShortName bytes mean equal names; longer names also need
// their middle compared.
[[gnu::always_inline]] inline NameKey KeyOf(std::string_view name) {
    const char* p = name.data();
    const size_t n = name.size();
    NameKey k;
    k.size = n;
    if (n >= 8) {
        k.head = Load64(p);
        k.tail = Load64(p + n - 8);
    } else if (n >= 4) {
        k.head = Load32(p);
        k.tail = Load32(p + n - 4);
    } else if (n > 0) {
        const auto* u = reinterpret_cast<const unsigned char*>(p);
        k.head = u[0] | (uint64_t(u[n / 2]) << 8) | (uint64_t(u[n - 1]) << 16);
    }
    uint64_t h = (k.head ^ n) * 0x9E3779B97F4A7C15ull;
    if (n > kShortName) [[unlikely]] {
        for (size_t i = 8; i + 8 < n; i += 8) h = (h ^ (h >> 29) ^ Load64(p + i)) * 0xBF58476D1CE4E5B9ull;
    }
    k.hash = (h ^ (h >> 31) ^ k.tail) * 0x94D049BB133111EBull;
    return k;
}

[[gnu::noinline]] bool SameLongName(const std::string& a, std::string_view b) {
    return std::string_view(a) == b;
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
    // An empty list gets no snapshot: publishing then skips the level without walking it.
    auto fresh = entry.list.empty() ? nullptr : std::make_unique<const SubscriptionList>(entry.list);
    if (publishDepth_ > 0 && entry.snapshot) retired_.push_back(std::move(entry.snapshot));
    entry.snapshot = std::move(fresh);
}

namespace {

// The slot holding the key's name, or the free slot that ends its probe. The table is a
// power of two in size and at most half full (indexed by the hash's top bits).
template <class Slot>
[[gnu::always_inline]] inline Slot& Probe(Slot* slots, size_t mask, unsigned shift, const NameKey& k,
                                          std::string_view name) {
    for (size_t i = k.hash >> shift;; i = (i + 1) & mask) {
        Slot& slot = slots[i];
        if (!slot.tables) return slot;
        if (slot.head == k.head && slot.tail == k.tail && slot.size == k.size &&
            (k.size <= kShortName || SameLongName(slot.tables->name, name)))
            return slot;
    }
}

}  // namespace

inline ManagerBase::EventTables* ManagerBase::FindEvent(std::string_view name) const {
    if (events_.empty()) return nullptr;
    return Probe(events_.data(), events_.size() - 1, eventShift_, KeyOf(name), name).tables;
}

ManagerBase::EventTables& ManagerBase::AddEvent(std::string_view name) {
    if (EventTables* found = FindEvent(name)) return *found;
    // Kept at most half full, so a probe always ends at a free slot.
    if ((eventStore_.size() + 1) * 2 > events_.size()) {
        const size_t size = std::max<size_t>(16, events_.size() * 2);
        events_.assign(size, EventSlot{});
        eventShift_ = 64 - static_cast<unsigned>(std::countr_zero(size));
        for (const auto& tables : eventStore_) {
            const NameKey k = KeyOf(tables->name);
            Probe(events_.data(), size - 1, eventShift_, k, tables->name) =
                EventSlot{k.head, k.tail, k.size, tables.get()};
        }
    }
    auto owned = std::make_unique<EventTables>();
    owned->name = std::string(name);
    EventTables& tables = *owned;
    eventStore_.push_back(std::move(owned));
    const NameKey k = KeyOf(name);
    Probe(events_.data(), events_.size() - 1, eventShift_, k, name) =
        EventSlot{k.head, k.tail, k.size, &tables};
    return tables;
}

void ManagerBase::Subscribe(std::string_view managerEvent, const Subscription& subscription,
                            Priority priority) {
    PriorityList& entry = AddEvent(managerEvent).levels[TableIndex(priority)];
    entry.list.push_back(subscription);
    Replace(entry);
    if (CoreManager::ShowLogs())
        CoreManager::Log(LogLevel::Info, subscription.ToString() + " Subscribed! ManagerEvent: \"" +
                                             std::string(managerEvent) +
                                             "\" Priority: " + PriorityName(priority));
}

void ManagerBase::Unsubscribe(std::string_view managerEvent, const Subscription& subscription,
                              Priority priority) {
    if (EventTables* tables = FindEvent(managerEvent)) {
        PriorityList& entry = tables->levels[TableIndex(priority)];
        if (RemoveFirst(entry.list, subscription)) Replace(entry);
    }
    if (CoreManager::ShowLogs())
        CoreManager::Log(LogLevel::Info, subscription.ToString() + " Unsubscribed! ManagerEvent: \"" +
                                             std::string(managerEvent) +
                                             "\" Priority: " + PriorityName(priority));
}

ManagerBase::SubscriptionList ManagerBase::Subscriptions(std::string_view managerEvent,
                                                         Priority priority) const {
    const EventTables* tables = FindEvent(managerEvent);
    if (!tables) return {};
    const auto& snapshot = tables->levels[TableIndex(priority)].snapshot;
    return snapshot ? *snapshot : SubscriptionList{};
}

void ManagerBase::Publish_(std::string_view managerEvent, host::Args arguments) {
    // An event nobody subscribed to (or whose lists were emptied again) costs one look-up: no
    // handler runs, so nothing can subscribe during this publish either.
    EventTables* tables = FindEvent(managerEvent);
    if (tables && (tables->levels[0].snapshot || tables->levels[1].snapshot || tables->levels[2].snapshot)) {
        struct Depth {
            ManagerBase& m;
            explicit Depth(ManagerBase& manager) : m(manager) { ++m.publishDepth_; }
            ~Depth() {
                if (--m.publishDepth_ == 0 && !m.retired_.empty()) [[unlikely]]
                    m.ReleaseRetired();
            }
        } depth(*this);
        // Each level's snapshot is fetched when its turn begins: handlers of an earlier level
        // may have replaced it.
        // A handler that fails stops its own component (host/core/Fault.h); the publish goes on
        // with the next subscription.
        const auto walk = [arguments](const SubscriptionList* snapshot) {
            if (!snapshot) return;
            const Subscription* s = snapshot->data();
            const Subscription* const end = s + snapshot->size();
            while (s != end) {
                try {
                    for (; s != end; ++s)
                        if (s->live()) (*s)(arguments);
                } catch (const std::exception& error) {
                    host::ReportFault(s->component(), error.what());
                    ++s;
                }
            }
        };
        walk(tables->levels[0].snapshot.get());
        walk(tables->levels[1].snapshot.get());
        walk(tables->levels[2].snapshot.get());
    }
    if (CoreManager::ShowLogs()) [[unlikely]]
        LogPublished(managerEvent, arguments);
}

void ManagerBase::ReleaseRetired() {
    retired_.clear();
}

void ManagerBase::LogPublished(std::string_view managerEvent, host::Args arguments) {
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
