// The navigation of one host::World: its graphs and agents, moved once a frame after the ticks
// (Stage::Routines). Made on first use and kept as long as its world.
#pragma once

#include <vector>

namespace host {

class World;
class PathGraph;
class NavAgentBase;

class NavSystem {
public:
    static NavSystem& Of(World& world);
    static NavSystem* Find(World& world);

    void Add(PathGraph& g);
    void Remove(PathGraph& g);
    void Add(NavAgentBase& a);
    void Remove(NavAgentBase& a);
    void Update(float dt);

private:
    std::vector<PathGraph*> graphs_;
    std::vector<NavAgentBase*> agents_;
    // The graph of agents that name none, looked up again only when graphs come or go.
    PathGraph* firstGraph_ = nullptr;
    bool firstGraphKnown_ = false;
    std::vector<NavAgentBase*> agentScratch_;
    std::vector<PathGraph*> graphScratch_;
};

}  // namespace host
