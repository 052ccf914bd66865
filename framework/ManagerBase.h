// What every Manager<T> shares whatever its type: the named-event bus with its three priority
// tables, the actor registry by exact type, and the manager's own lifecycle stages.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/ActorBase.h"
#include "framework/EventName.h"
#include "framework/LifecycleExecutor.h"
#include "framework/Priority.h"
#include "framework/Subscription.h"
#include "framework/SubscriptionToken.h"
#include "host/core/Field.h"
#include "host/core/Ref.h"
#include "host/core/Value.h"

namespace host {
struct Scene;
}

namespace Vantoro::ManagerFramework {

class CoreManager;

class ManagerBase : public LifecycleExecutor {
public:
    using ActorList = std::vector<host::Ref<ActorBase>>;
    using SubscriptionList = std::vector<Subscription>;

    // Whether the manager survives a change of the active scene; a scene may set it false.
    bool Persistent = true;

    ManagerBase();

    bool Registered() const { return registered_; }

    // Adds a subscription; the same one twice runs twice. Priorities other than Low and High
    // count as Medium. Amortised constant time.
    void Subscribe(std::string_view managerEvent, const Subscription& subscription,
                   Priority priority = Priority::Medium) {
        Subscribe_(managerEvent, subscription, priority);
    }
    void Subscribe(const EventName& managerEvent, const Subscription& subscription,
                   Priority priority = Priority::Medium) {
        Subscribe_(managerEvent.name(), subscription, priority);
    }
    // Removes the first equal subscription from the given priority's list.
    void Unsubscribe(std::string_view managerEvent, const Subscription& subscription,
                     Priority priority = Priority::Medium);
    void Unsubscribe(const EventName& managerEvent, const Subscription& subscription,
                     Priority priority = Priority::Medium) {
        Unsubscribe(managerEvent.name(), subscription, priority);
    }

    // Every registered actor whose exact type is TActor (a new array; empty when none).
    template <class TActor>
    std::vector<host::Ref<TActor>> GetActors() const {
        std::vector<host::Ref<TActor>> out;
        auto it = actorTypes_.find(typeid(TActor));
        if (it == actorTypes_.end()) return out;
        out.reserve(it->second.slots.size() - it->second.holes);
        for (const ActorSlot& a : it->second.slots)
            if (a.actor) out.push_back(host::Ref<TActor>(a.ref.handle()));
        return out;
    }
    // Every registered actor in registration order. The array is never changed: registering
    // makes a new one, so a caller that keeps this pointer may walk it while actors come and go.
    const std::shared_ptr<const ActorList>& Actors() const;

    // The subscriptions that the next publish of managerEvent would run at that priority.
    SubscriptionList Subscriptions(std::string_view managerEvent, Priority priority) const;

    // An actor of this manager asks to publish; by default the event is published.
    virtual bool OnPull(ActorBase& actor, std::string_view managerEvent, host::Args arguments);

    // Framework-internal.
    bool OnPull_(ActorBase& actor, std::string_view managerEvent, host::Args arguments) {
        return OnPull(actor, managerEvent, arguments);
    }
    void RegisterActor_(ActorBase& actor);
    void UnregisterActor_(ActorBase& actor);
    // Subscribe, telling where the subscription went; Unsubscribe_ takes it back from there.
    SubscriptionToken Subscribe_(std::string_view managerEvent, const Subscription& subscription,
                                 Priority priority);
    void Unsubscribe_(const SubscriptionToken& token, const Subscription& subscription, Priority priority);
    // Listen(false), then destroys this component.
    void Destroy_();

    MECH_FIELDS(ManagerBase, LifecycleExecutor, MECH_FIELD(Persistent))

protected:
    // Publishes to every High subscriber, then Medium, then Low, each in subscription order.
    // The arguments are passed as an array built on the stack.
    template <class... Ts>
    requires(std::is_constructible_v<host::Value, Ts&&>&&...) void Publish(std::string_view managerEvent,
                                                                           Ts&&... arguments) {
        const std::array<host::Value, sizeof...(Ts)> values{host::Value(std::forward<Ts>(arguments))...};
        Publish_(managerEvent, host::Args(values.data(), values.size()));
    }
    void Publish(std::string_view managerEvent, host::Args arguments) { Publish_(managerEvent, arguments); }
    void Publish(std::string_view managerEvent, std::initializer_list<host::Value> arguments) {
        Publish_(managerEvent, host::Args(arguments.begin(), arguments.size()));
    }
    // The same by an interned name: the event is found by its number.
    template <class... Ts>
    requires(std::is_constructible_v<host::Value, Ts&&>&&...) void Publish(const EventName& managerEvent,
                                                                           Ts&&... arguments) {
        const std::array<host::Value, sizeof...(Ts)> values{host::Value(std::forward<Ts>(arguments))...};
        Publish_(managerEvent, host::Args(values.data(), values.size()));
    }
    void Publish(const EventName& managerEvent, host::Args arguments) { Publish_(managerEvent, arguments); }
    void Publish_(std::string_view managerEvent, host::Args arguments);
    void Publish_(const EventName& managerEvent, host::Args arguments) {
        const uint32_t id = managerEvent.id();
        PublishTo(id < eventsById_.size() ? eventsById_[id] : nullptr, managerEvent.name(), arguments);
    }

    void DestroyActor(ActorBase& actor) { actor.Destroy_(); }
    using LifecycleExecutor::Destroy;
    // Warns "Manager destroying...", then Destroy_().
    void Destroy();

    void Listen_(bool status) override;
    void Begin_() override;

private:
    friend class CoreManager;

    // One priority's list of an event and its snapshot, the only thing publishing reads.
    // The list is edited in place: a removed subscription leaves a hole (an empty one), and the
    // holes are squeezed out once they are half the list. A change only marks the snapshot
    // stale; the next publish makes a fresh one. Snapshots are replaced, never edited; one
    // replaced during a publish is kept until the outermost publish returns. An empty list has
    // no snapshot, so publishing skips it.
    struct SubscriptionSlot {
        Subscription subscription;  // empty: a hole
        uint64_t id;                // ascending along the list
    };
    struct PriorityList {
        std::vector<SubscriptionSlot> slots;
        size_t holes = 0;
        uint64_t nextId = 1;
        bool stale = false;
        std::unique_ptr<const SubscriptionList> snapshot;
    };
    // Registered actors in registration order, with holes (actor null) squeezed out like the
    // subscription lists'. An actor knows its places in the lists (ActorBase).
    struct ActorSlot {
        const ActorBase* actor;  // identity only; null: a hole
        host::Ref<ActorBase> ref;
    };
    struct ActorTable {
        std::vector<ActorSlot> slots;
        size_t holes = 0;
    };
    // An event's name and its three tables (High, Medium, Low) side by side, so that one
    // look-up serves a whole publish. Events are never removed, so a publish may hold on to
    // its event's tables while handlers subscribe to other events.
    struct EventTables {
        std::string name;
        std::array<PriorityList, 3> levels;
    };
    // Event names to their tables: open addressing over a power-of-two array, looked up by
    // string_view without building a string. A slot keeps the name reduced to its length and
    // two words (the whole name when it has at most 16 bytes, else its first and last 8), so
    // a probe compares words before any name.
    struct EventSlot {
        uint64_t head = 0;
        uint64_t tail = 0;
        size_t size = 0;
        EventTables* tables = nullptr;  // null: a free slot
    };
    EventTables* FindEvent(std::string_view name) const;
    void PublishTo(EventTables* tables, std::string_view managerEvent, host::Args arguments);
    EventTables& AddEvent(std::string_view name);
    [[gnu::noinline]] void ReleaseRetired();
    [[gnu::noinline]] static void LogPublished(std::string_view managerEvent, host::Args arguments);
    static size_t TableIndex(Priority priority);
    // The snapshot that a publish walks, made fresh when the list changed since the last.
    const SubscriptionList* Fetch(PriorityList& entry) {
        if (entry.stale) [[unlikely]]
            Refresh(entry);
        return entry.snapshot.get();
    }
    [[gnu::noinline]] void Refresh(PriorityList& entry);
    void RemoveAt(PriorityList& entry, size_t slot);
    ActorTable& TypeTable(const std::type_info& type);
    static void RemoveActorAt(ActorTable& table, uint32_t slot, uint32_t ActorBase::*place);
    void ChangedActiveScene(const host::Scene& current, const host::Scene& next);

    bool registered_ = false;
    std::vector<EventSlot> events_;
    unsigned eventShift_ = 64;  // 64 - log2(events_.size())
    std::vector<std::unique_ptr<EventTables>> eventStore_;
    std::vector<EventTables*> eventsById_;  // by EventName number; null: no such event here yet
    int publishDepth_ = 0;
    std::vector<std::unique_ptr<const SubscriptionList>> retired_;

    std::unordered_map<std::type_index, ActorTable> actorTypes_;
    const std::type_info* lastType_ = nullptr;  // the last type looked up, and its table
    ActorTable* lastTypeTable_ = nullptr;
    ActorTable sActors_;
    mutable std::shared_ptr<const ActorList> actorsSnapshot_;  // null: made on the next read

    int sceneListener_ = 0;
};

}  // namespace Vantoro::ManagerFramework
