/*
 * Registers the animator component type with the component registry.
 */
#include "host/anim/AnimComponents.h"

#include "host/anim/Animator.h"
#include "host/core/ComponentType.h"

namespace host {

void RegisterAnimComponents() {
    ComponentRegistry::Register<Animator>();
}

}  // namespace host
