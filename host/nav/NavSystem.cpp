/*
 * Keeps one navigation system per world and, once a frame, matches agents to graphs before moving
 * the graphs. Graphs and agents register through Add and leave through Remove; Update then
 * attaches each agent to its graph and lets each graph move its own agents. The lists hold plain
 * pointers, so whatever registers must remove itself before it dies.
 */
#include "host/nav/NavSystem.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/nav/NavAgentBase.h"
#include "host/nav/PathGraph.h"

namespace host {

namespace {
constexpr int kNavStageOrder = 100;

// Weak pointers, so an entry never keeps a system alive after its world's hook is gone.
std::unordered_map<const World*, std::weak_ptr<NavSystem>>& Systems() {
    static std::unordered_map<const World*, std::weak_ptr<NavSystem>> systems;
    return systems;
}
}  // namespace

NavSystem* NavSystem::Find(World& world) {
    auto it = Systems().find(&world);
    return it == Systems().end() ? nullptr : it->second.lock().get();
}

NavSystem& NavSystem::Of(World& world) {
    if (NavSystem* s = Find(world)) return *s;
    // Entries of ended worlds are swept only here, when a new system is made.
    std::erase_if(Systems(), [](const auto& kv) { return kv.second.expired(); });
    auto sys = std::make_shared<NavSystem>();
    Systems()[&world] = sys;
    World* w = &world;
    // The hook owns the system, so it lives as long as the world.
    world.AddStageHook(Stage::Routines, kNavStageOrder, [sys, w] { sys->Update(w->time().deltaTime); });
    return *sys;
}

void NavSystem::Add(PathGraph& g) {
    if (std::find(graphs_.begin(), graphs_.end(), &g) == graphs_.end()) graphs_.push_back(&g);
    firstGraphKnown_ = false;
}

void NavSystem::Remove(PathGraph& g) {
    std::erase(graphs_, &g);
    firstGraphKnown_ = false;
}

void NavSystem::Add(NavAgentBase& a) {
    if (std::find(agents_.begin(), agents_.end(), &a) == agents_.end()) agents_.push_back(&a);
}

void NavSystem::Remove(NavAgentBase& a) {
    std::erase(agents_, &a);
}

void NavSystem::Update(float dt) {
    // Agents find their graph: the one they name, else the first one in the loaded scenes.
    agentScratch_.assign(agents_.begin(), agents_.end());
    for (NavAgentBase* a : agentScratch_) {
        PathGraph* want = a->graph.Get();
        if (!want && !graphs_.empty()) {
            if (!firstGraphKnown_) {
                firstGraph_ = World::Current().FindObjectOfType<PathGraph>();
                firstGraphKnown_ = true;
            }
            want = firstGraph_;
        }
        // A disabled graph counts as none, so an agent that names it is detached and waits.
        if (want && !want->isActiveAndEnabled()) want = nullptr;
        if (a->attached_ != want) {
            // Detach must come first: Attach overwrites attached_ and would leave the agent in the
            // old graph's list.
            if (a->attached_) a->attached_->Detach(*a);
            if (want) want->Attach(*a);
        }
    }
    graphScratch_.assign(graphs_.begin(), graphs_.end());
    for (PathGraph* g : graphScratch_) g->Update(dt);
}

}  // namespace host
