// A list of UI callbacks (a button's onClick, a slider's onValueChanged). A listener bound to an
// owner component is skipped, and dropped, once the owner is destroyed.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Fault.h"
#include "host/core/Ref.h"

namespace host {

template <class... Args>
class UiEvent {
public:
    using Fn = std::function<void(Args...)>;

    int AddListener(Fn fn, Ref<Component> owner = {}) {
        listeners_.push_back({nextId_, std::move(fn), owner, !owner.handle().empty()});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) {
        std::erase_if(listeners_, [](const Listener& l) { return l.bound && !l.owner.alive(); });
        // Listeners may add or remove listeners: run over a snapshot.
        auto snapshot = listeners_;
        for (auto& l : snapshot) {
            Component* owner = l.bound ? l.owner.Get() : nullptr;
            if (l.bound && (!owner || owner->faulted())) continue;
            RunGuarded(owner, [&] { l.fn(args...); });
        }
    }

private:
    struct Listener {
        int id;
        Fn fn;
        Ref<Component> owner;
        bool bound;
    };
    std::vector<Listener> listeners_;
    int nextId_ = 1;
};

}  // namespace host
