#include "framework/ManagerBase.h"

#include <algorithm>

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

}  // namespace

ManagerBase::ManagerBase() : actorsSnapshot_(std::make_shared<const ActorList>()) {}

size_t ManagerBase::TableIndex(Priority priority) {
    switch (priority) {
        case Priority::High: return 0;
        case Priority::Low: return 2;
        default: return 1;
    }
}

void ManagerBase::Replace(PriorityList& entry) {
    auto fresh = std::make_unique<const SubscriptionList>(entry.list);
    if (publishDepth_ > 0 && entry.snapshot) retired_.push_back(std::move(entry.snapshot));
    entry.snapshot = std::move(fresh);
}

void ManagerBase::Subscribe(std::string_view managerEvent, const Subscription& subscription, Priority priority) {
    auto it = events_.find(managerEvent);
    if (it == events_.end()) it = events_.emplace(std::string(managerEvent), EventTables{}).first;
    PriorityList& entry = it->second[TableIndex(priority)];
    entry.list.push_back(subscription);
    Replace(entry);
    if (CoreManager::ShowLogs())
        CoreManager::Log(LogLevel::Info, subscription.ToString() + " Subscribed! ManagerEvent: \"" +
                                             std::string(managerEvent) + "\" Priority: " + PriorityName(priority));
}

void ManagerBase::Unsubscribe(std::string_view managerEvent, const Subscription& subscription, Priority priority) {
    if (auto it = events_.find(managerEvent); it != events_.end()) {
        PriorityList& entry = it->second[TableIndex(priority)];
        if (RemoveFirst(entry.list, subscription)) Replace(entry);
    }
    if (CoreManager::ShowLogs())
        CoreManager::Log(LogLevel::Info, subscription.ToString() + " Unsubscribed! ManagerEvent: \"" +
                                             std::string(managerEvent) + "\" Priority: " + PriorityName(priority));
}

ManagerBase::SubscriptionList ManagerBase::Subscriptions(std::string_view managerEvent, Priority priority) const {
    auto it = events_.find(managerEvent);
    if (it == events_.end()) return {};
    const auto& snapshot = it->second[TableIndex(priority)].snapshot;
    return snapshot ? *snapshot : SubscriptionList{};
}

void ManagerBase::Publish_(std::string_view managerEvent, host::Args arguments) {
    if (auto it = events_.find(managerEvent); it != events_.end()) {
        EventTables& tables = it->second;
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
        CoreManager::Log(LogLevel::Info, "Published! ManagerEvent: \"" + std::string(managerEvent) + "\"", arguments);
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
    if (CoreManager::ShowLogs()) CoreManager::Log(LogLevel::Info, host::DemangledName(typeid(actor)) + " Registered!");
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
