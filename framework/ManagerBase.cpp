/*
 * Delivers events by name to subscribers in priority order and keeps the registry of actors. A
 * name is hashed to its event's tables, one subscription list per priority; subscribing and
 * unsubscribing edit the slots and mark the list stale, while publishing walks snapshots that
 * Refresh builds from them, so handlers may change subscriptions in the middle of a publish. A
 * snapshot replaced during a publish is held until the outermost one ends. Removals leave holes
 * that are squeezed out later, in the actor tables too. Listening starts in the begin stage and
 * stops before Destroy_ hands the manager to the world.
 */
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

// Holes are squeezed out of a list once they are half of it (and more than a few), so each
// removal costs constant time on average.
bool WorthSqueezing(size_t holes, size_t size) {
    // With 8 holes a list of 16 slots is squeezed, one of 20 is not until it has 10.
    return holes >= 8 && holes * 2 >= size;
}

// Event names are short: they are keyed and hashed a word at a time, inline, without a byte
// loop. Overlapping loads cover a name of up to 16 bytes completely.
constexpr size_t kShortName = 16;

// Copied with memcpy because a name may start at any address, where reading through a cast pointer
// would be undefined. The value depends on the machine's byte order, so keys are only good within
// the running program.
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

// The ends of a name, its size and its hash. The size is part of the identity: "ab" and "abb" both
// get the head 0x626261 and differ only in size.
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
    // A name of 12 bytes has bytes 0 to 7 in head and 4 to 11 in tail. Both loads need at least 8
    // bytes, hence the smaller cases below.
    if (n >= 8) {
        k.head = Load64(p);
        k.tail = Load64(p + n - 8);
    } else if (n >= 4) {
        k.head = Load32(p);
        k.tail = Load32(p + n - 4);
    } else if (n > 0) {
        const auto* u = reinterpret_cast<const unsigned char*>(p);
        // Covers 1 to 3 bytes without a branch: first, middle and last byte, which may coincide.
        // An empty name skips this and keeps zeros.
        k.head = u[0] | (uint64_t(u[n / 2]) << 8) | (uint64_t(u[n - 1]) << 16);
    }
    uint64_t h = (k.head ^ n) * 0x9E3779B97F4A7C15ull;
    if (n > kShortName) [[unlikely]] {
        // Mixes in the words between head and tail. For 24 bytes it runs once, on bytes 8 to 15;
        // the tail holds the rest. Without it, long names with equal ends and size would all share
        // one hash.
        for (size_t i = 8; i + 8 < n; i += 8) h = (h ^ (h >> 29) ^ Load64(p + i)) * 0xBF58476D1CE4E5B9ull;
    }
    k.hash = (h ^ (h >> 31) ^ k.tail) * 0x94D049BB133111EBull;
    return k;
}

// Reached only when size, head and tail already agree, so the names are equal or differ somewhere
// in the middle.
[[gnu::noinline]] bool SameLongName(const std::string& a, std::string_view b) {
    return std::string_view(a) == b;
}

}  // namespace

ManagerBase::ManagerBase() = default;

// The index is also the publishing order: High, then Medium, then Low. A value outside the enum
// counts as Medium, so the index stays within the three levels.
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

void ManagerBase::Refresh(PriorityList& entry) {
    entry.stale = false;
    // An empty list gets no snapshot: publishing then skips the level without walking it.
    std::unique_ptr<const SubscriptionList> fresh;
    // Compares slots with holes, since a list may have slots left and yet no subscriber.
    if (entry.slots.size() > entry.holes) {
        auto list = std::make_unique<SubscriptionList>();
        list->reserve(entry.slots.size() - entry.holes);
        for (const SubscriptionSlot& slot : entry.slots)
            if (!slot.subscription.empty()) list->push_back(slot.subscription);
        fresh = std::move(list);
    }
    // A publish in progress may be walking the old snapshot through a plain pointer, so it is
    // parked instead of freed. Outside a publish nobody walks it, and the assignment below frees
    // it.
    if (publishDepth_ > 0 && entry.snapshot) retired_.push_back(std::move(entry.snapshot));
    entry.snapshot = std::move(fresh);
}

// The emptied slot keeps its id, so the ids stay ascending for the search in Unsubscribe_. The
// list may be squeezed or cleared here, so slot indexes held by the caller are no longer valid
// afterwards. The snapshot is left alone: a walk already under way still sees the old list.
void ManagerBase::RemoveAt(PriorityList& entry, size_t slot) {
    entry.slots[slot].subscription = Subscription();
    ++entry.holes;
    entry.stale = true;
    if (entry.holes == entry.slots.size()) {
        entry.slots.clear();
        entry.holes = 0;
    } else if (WorthSqueezing(entry.holes, entry.slots.size())) {
        // Keeps the order of the remaining slots, which is both the calling order within a level
        // and the id order.
        std::erase_if(entry.slots, [](const SubscriptionSlot& s) { return s.subscription.empty(); });
        entry.holes = 0;
    }
}

namespace {

// The slot holding the key's name, or the free slot that ends its probe. The table is a
// power of two in size and at most half full (indexed by the hash's top bits).
template <class Slot>
[[gnu::always_inline]] inline Slot& Probe(Slot* slots, size_t mask, unsigned shift, const NameKey& k,
                                          std::string_view name) {
    // Linear probing from the hash's top bits, wrapping round through the mask. It has no end
    // condition of its own: a table without a free slot would loop forever on an unknown name, and
    // an empty table must not be passed at all.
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
    // Before the first event there is no table to probe.
    if (events_.empty()) return nullptr;
    return Probe(events_.data(), events_.size() - 1, eventShift_, KeyOf(name), name).tables;
}

ManagerBase::EventTables& ManagerBase::AddEvent(std::string_view name) {
    if (EventTables* found = FindEvent(name)) return *found;
    // Kept at most half full, so a probe always ends at a free slot.
    if ((eventStore_.size() + 1) * 2 > events_.size()) {
        // The table starts at 16 slots and doubles: 8 events fit in 16, the ninth makes it 32.
        const size_t size = std::max<size_t>(16, events_.size() * 2);
        events_.assign(size, EventSlot{});
        // Leaves as many top bits as the index needs: 60 for 16 slots, 59 for 32. It must change
        // together with the size, or probes would start outside the table.
        eventShift_ = 64 - static_cast<unsigned>(std::countr_zero(size));
        for (const auto& tables : eventStore_) {
            const NameKey k = KeyOf(tables->name);
            Probe(events_.data(), size - 1, eventShift_, k, tables->name) =
                EventSlot{k.head, k.tail, k.size, tables.get()};
        }
    }
    // Each event's tables are allocated on their own, so tokens, slots and a running publish can
    // keep pointers to them while the containers grow.
    auto owned = std::make_unique<EventTables>();
    owned->name = std::string(name);
    EventTables& tables = *owned;
    eventStore_.push_back(std::move(owned));
    // The number is shared by the whole program, so this manager's array may have gaps; they stay
    // null for events it has not added.
    const uint32_t id = EventName::Intern(name);
    if (id >= eventsById_.size()) eventsById_.resize(id + 1, nullptr);
    eventsById_[id] = &tables;
    const NameKey k = KeyOf(name);
    Probe(events_.data(), events_.size() - 1, eventShift_, k, name) =
        EventSlot{k.head, k.tail, k.size, &tables};
    return tables;
}

SubscriptionToken ManagerBase::Subscribe_(std::string_view managerEvent, const Subscription& subscription,
                                          Priority priority) {
    EventTables& tables = AddEvent(managerEvent);
    const size_t level = TableIndex(priority);
    PriorityList& entry = tables.levels[level];
    // The token is made before the push, so the current size is the slot the subscription will
    // take. Ids are counted per list and never reused, so a token from before a squeeze or a clear
    // cannot match a later subscription.
    const SubscriptionToken token{&tables, entry.nextId++, static_cast<uint32_t>(entry.slots.size()),
                                  static_cast<uint8_t>(level)};
    entry.slots.push_back(SubscriptionSlot{subscription, token.id});
    entry.stale = true;
    if (CoreManager::ShowLogs())
        CoreManager::Log(LogLevel::Info, subscription.ToString() + " Subscribed! ManagerEvent: \"" +
                                             std::string(managerEvent) +
                                             "\" Priority: " + PriorityName(priority));
    return token;
}

// Removes the first match at this priority only: a handler subscribed twice needs two calls. Holes
// are passed over, since an empty subscription would otherwise match one and have it counted
// twice.
void ManagerBase::Unsubscribe(std::string_view managerEvent, const Subscription& subscription,
                              Priority priority) {
    if (EventTables* tables = FindEvent(managerEvent)) {
        PriorityList& entry = tables->levels[TableIndex(priority)];
        for (size_t i = 0; i < entry.slots.size(); ++i) {
            if (entry.slots[i].subscription == subscription && !entry.slots[i].subscription.empty()) {
                RemoveAt(entry, i);
                // Needed because RemoveAt may have moved or cleared the slots being walked.
                break;
            }
        }
    }
    if (CoreManager::ShowLogs())
        CoreManager::Log(LogLevel::Info, subscription.ToString() + " Unsubscribed! ManagerEvent: \"" +
                                             std::string(managerEvent) +
                                             "\" Priority: " + PriorityName(priority));
}

void ManagerBase::Unsubscribe_(const SubscriptionToken& token, const Subscription& subscription,
                               Priority priority) {
    if (!token.tables) return;
    // Events are never removed, so the token's tables are still this manager's.
    auto& tables = *static_cast<EventTables*>(const_cast<void*>(token.tables));
    // The token's slot is tried first. If slots were squeezed since, say from 12 down to 5, the
    // entry can only lie before it, so a binary search by id covers that part. An id that is gone,
    // or whose slot is already a hole, removes nothing, so releasing a token twice is harmless.
    PriorityList& entry = tables.levels[token.level];
    // Squeezing only moves slots forward, keeping the ids ascending.
    size_t slot = std::min<size_t>(token.slot, entry.slots.size());
    if (slot == entry.slots.size() || entry.slots[slot].id != token.id) {
        auto it =
            std::lower_bound(entry.slots.begin(), entry.slots.begin() + static_cast<std::ptrdiff_t>(slot),
                             token.id, [](const SubscriptionSlot& s, uint64_t id) { return s.id < id; });
        slot = static_cast<size_t>(it - entry.slots.begin());
    }
    if (slot < entry.slots.size() && entry.slots[slot].id == token.id &&
        !entry.slots[slot].subscription.empty())
        RemoveAt(entry, slot);
    if (CoreManager::ShowLogs())
        CoreManager::Log(LogLevel::Info, subscription.ToString() + " Unsubscribed! ManagerEvent: \"" +
                                             tables.name + "\" Priority: " + PriorityName(priority));
}

ManagerBase::SubscriptionList ManagerBase::Subscriptions(std::string_view managerEvent,
                                                         Priority priority) const {
    // Read from the slots, not the snapshot, so the result includes changes made since the last
    // refresh, even during a publish.
    SubscriptionList out;
    const EventTables* tables = FindEvent(managerEvent);
    if (!tables) return out;
    for (const SubscriptionSlot& slot : tables->levels[TableIndex(priority)].slots)
        if (!slot.subscription.empty()) out.push_back(slot.subscription);
    return out;
}

void ManagerBase::Publish_(std::string_view managerEvent, host::Args arguments) {
    // An unknown name gives null tables: no handler runs, but the publish is still logged.
    PublishTo(FindEvent(managerEvent), managerEvent, arguments);
}

void ManagerBase::PublishTo(EventTables* tables, std::string_view managerEvent, host::Args arguments) {
    // An event nobody subscribed to (or whose lists were emptied again) costs one look-up: no
    // handler runs, so nothing can subscribe during this publish either.
    if (tables && (tables->levels[0].snapshot || tables->levels[1].snapshot || tables->levels[2].snapshot ||
                   tables->levels[0].stale || tables->levels[1].stale || tables->levels[2].stale)) {
        // Counts nested publishes. A handler's own publish raises the depth to 2, and its end must
        // not free snapshots the outer one still walks; only the return to 0 does. As a destructor
        // it also runs when an exception leaves the publish.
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
        // Liveness is checked inline against the current world's handle table.
        const host::World* world = host::World::CurrentOrNull();
        // Subscriptions added or removed at this level while it is walked take effect from the
        // next publish; changes to a later level already count in this one.
        const auto walk = [arguments, world](const SubscriptionList* snapshot) {
            if (!snapshot) return;
            const Subscription* s = snapshot->data();
            const Subscription* const end = s + snapshot->size();
            while (s != end) {
                // The try block encloses the inner loop, so it is entered once per walk and again
                // only after a failure. Since s lives outside it, the handler below can step past
                // the one that threw and resume.
                try {
                    for (; s != end; ++s)
                        if (s->live(world)) (*s)(arguments);
                } catch (const std::exception& error) {
                    host::ReportFault(s->component(), error.what());
                    ++s;
                }
            }
        };
        walk(Fetch(tables->levels[0]));
        walk(Fetch(tables->levels[1]));
        walk(Fetch(tables->levels[2]));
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

// Handles an actor's pull as an ordinary publish of the same name. The actor is not passed on, and
// the result is true even when nobody is subscribed.
bool ManagerBase::OnPull(ActorBase& /*actor*/, std::string_view managerEvent, host::Args arguments) {
    Publish_(managerEvent, arguments);
    return true;
}

ManagerBase::ActorTable& ManagerBase::TypeTable(const std::type_info& type) {
    // Remembers the last type, so a run of calls for one type skips the map. Keeping the pointer
    // is fine, as type_info objects live until the program ends.
    if (lastType_ && *lastType_ == type) return *lastTypeTable_;
    ActorTable& table = actorTypes_[std::type_index(type)];  // elements stay put on rehash
    lastType_ = &type;
    lastTypeTable_ = &table;
    return table;
}

// Serves both the per-type tables and the table of all actors: place names the actor's field that
// records its slot in the table given, and must match it.
void ManagerBase::RemoveActorAt(ActorTable& table, uint32_t slot, uint32_t ActorBase::*place) {
    table.slots[slot] = ActorSlot{nullptr, {}};
    ++table.holes;
    if (table.holes == table.slots.size()) {
        table.slots.clear();
        table.holes = 0;
    } else if (WorthSqueezing(table.holes, table.slots.size())) {
        // Compacts in place: kept never passes the slot being read, so nothing unread is
        // overwritten. With A, a hole and B, B moves from slot 2 to 1 and its field is updated.
        size_t kept = 0;
        for (const ActorSlot& s : table.slots) {
            if (!s.actor) continue;
            // Still registered, so still there to be told its new place.
            if (ActorBase* a = s.ref.Get()) a->*place = static_cast<uint32_t>(kept);
            table.slots[kept++] = s;
        }
        table.slots.resize(kept);
        table.holes = 0;
    }
}

const std::shared_ptr<const ManagerBase::ActorList>& ManagerBase::Actors() const {
    // Built on first use after a change and shared until the next one. A caller that copies the
    // shared pointer keeps its list unchanged through later registrations; one that holds only the
    // reference sees it reset.
    if (!actorsSnapshot_) {
        auto list = std::make_shared<ActorList>();
        list->reserve(sActors_.slots.size() - sActors_.holes);
        for (const ActorSlot& s : sActors_.slots)
            if (s.actor) list->push_back(s.ref);
        actorsSnapshot_ = std::move(list);
    }
    return actorsSnapshot_;
}

void ManagerBase::RegisterActor_(ActorBase& actor) {
    const std::type_info& type = typeid(actor);
    ActorTable& table = TypeTable(type);
    const host::Ref<ActorBase> ref(&actor);
    // Both places are recorded before the push, while the size is still the index the actor will
    // get.
    actor.typeSlot_ = static_cast<uint32_t>(table.slots.size());
    table.slots.push_back(ActorSlot{&actor, ref});
    actor.allSlot_ = static_cast<uint32_t>(sActors_.slots.size());
    sActors_.slots.push_back(ActorSlot{&actor, ref});
    actorsSnapshot_.reset();
    actor.registered_ = true;
    if (CoreManager::ShowLogs()) CoreManager::Log(LogLevel::Info, host::DemangledName(type) + " Registered!");
}

void ManagerBase::UnregisterActor_(ActorBase& actor) {
    const std::type_info& type = typeid(actor);
    // Keeps an actor of a type never registered here from creating an empty table; such a call has
    // no effect at all. The lookup uses the dynamic type, so it must run before the actor's
    // destructor begins.
    if ((!lastType_ || *lastType_ != type) && !actorTypes_.contains(std::type_index(type))) return;
    ActorTable& table = TypeTable(type);
    // Its places, or (should they be out of date) a search for it.
    const auto place = [&actor](const ActorTable& t, uint32_t hint) -> size_t {
        if (hint < t.slots.size() && t.slots[hint].actor == &actor) return hint;
        for (size_t i = 0; i < t.slots.size(); ++i)
            if (t.slots[i].actor == &actor) return i;
        return t.slots.size();
    };
    if (size_t at = place(table, actor.typeSlot_); at < table.slots.size())
        RemoveActorAt(table, static_cast<uint32_t>(at), &ActorBase::typeSlot_);
    if (size_t at = place(sActors_, actor.allSlot_); at < sActors_.slots.size()) {
        RemoveActorAt(sActors_, static_cast<uint32_t>(at), &ActorBase::allSlot_);
        actorsSnapshot_.reset();
    }
    // Cleared before Destroy_, which therefore already finds the actor unregistered.
    actor.registered_ = false;
    actor.Destroy_();
    if (CoreManager::ShowLogs())
        CoreManager::Log(LogLevel::Info, host::DemangledName(type) + " Unregistered!");
}

void ManagerBase::Destroy_() {
    // Stops listening while the manager is still whole, so MB_Listen(false) can run and other
    // managers drop its subscriptions.
    Listen(false);
    CoreManager::Log(LogLevel::Info, "Listen status: False");
    host::World::Current().Destroy(*this);
}

void ManagerBase::Destroy() {
    CoreManager::Log(LogLevel::Warning, "Manager destroying...");
    Destroy_();
}

void ManagerBase::Begin_() {
    // Subscriptions are in place before MB_Begin, which OnBegin calls next.
    Listen(true);
    CoreManager::Log(LogLevel::Info, "Listen status: True");
}

void ManagerBase::Listen_(bool status) {
    host::World& world = host::World::Current();
    if (status) {
        // Zero means no scene listener, so a repeated Listen(true) does not register a second one.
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
    // A manager without Persistent lives only until the active scene changes. Destroy stops
    // listening, so the scene listener is removed from within its own call.
    if (Persistent) return;
    CoreManager::Log(LogLevel::Warning, "_IsSingletonManager is false!");
    Destroy();
}

}  // namespace Vantoro::ManagerFramework
