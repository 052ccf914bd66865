/*
 * Registers the navigation components with the ComponentRegistry: the graph, both agents, the
 * destination setter and the obstacle, but not NavAgentBase, which is abstract.
 */
#include "host/nav/NavComponents.h"

#include "host/core/ComponentType.h"
#include "host/nav/AIDestinationSetter.h"
#include "host/nav/AIPath.h"
#include "host/nav/NavMeshAgent.h"
#include "host/nav/NavObstacle.h"
#include "host/nav/PathGraph.h"

namespace host {

void RegisterNavComponents() {
    ComponentRegistry::Register<PathGraph>();
    ComponentRegistry::Register<NavMeshAgent>();
    ComponentRegistry::Register<AIPath>();
    ComponentRegistry::Register<AIDestinationSetter>();
    ComponentRegistry::Register<NavObstacle>();
}

}  // namespace host
