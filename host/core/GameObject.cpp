/*
 * Builds an object's slash-separated name path by recursing through parent_ to the root.
 */
#include "host/core/GameObject.h"

#include "host/core/World.h"

namespace host {

GameObject::~GameObject() = default;

std::string GameObject::Path() const {
    if (!parent_) return name_;
    return parent_->Path() + "/" + name_;
}

}  // namespace host
