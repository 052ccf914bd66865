/*
 * Holds an input action's value and pressed state and calls its callbacks when they change. Phase
 * 0 is started, 1 canceled and 2 performed; Press, Release and Change choose which to fire.
 * BeginFrame has to run before a frame's events to clear the one-frame flags.
 */
#include "host/input/InputAction.h"

#include <algorithm>

namespace host {

int InputAction::Add(int phase, Callback fn, Ref<Component> owner) {
    int id = nextId_++;
    // Remembers that an owner was given, so Fire can tell a callback whose owner has died from one
    // that never had any.
    bool bound = !owner.handle().empty();
    slots_.push_back({id, phase, std::move(fn), owner, bound});
    return id;
}

int InputAction::OnStarted(Callback fn, Ref<Component> owner) {
    return Add(0, std::move(fn), owner);
}
int InputAction::OnCanceled(Callback fn, Ref<Component> owner) {
    return Add(1, std::move(fn), owner);
}
int InputAction::OnPerformed(Callback fn, Ref<Component> owner) {
    return Add(2, std::move(fn), owner);
}

void InputAction::Remove(int id) {
    std::erase_if(slots_, [id](const Slot& s) { return s.id == id; });
}

void InputAction::Fire(int phase) {
    std::erase_if(slots_, [](const Slot& s) { return s.bound && !s.owner.alive(); });
    // Copy: a callback may add or remove callbacks.
    std::vector<Slot> now = slots_;
    for (Slot& s : now) {
        if (s.phase != phase) continue;
        if (s.bound && !s.owner.alive()) continue;
        // An earlier callback may have removed this one, so the copy is checked against the live
        // list. Callbacks added meanwhile wait for the next Fire.
        bool still = std::any_of(slots_.begin(), slots_.end(), [&](const Slot& o) { return o.id == s.id; });
        if (still) s.fn(*this);
    }
}

void InputAction::BeginFrame() {
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
}

void InputAction::Press(Vec2 value) {
    value_ = value;
    // A second press updates the value but fires nothing.
    if (pressed_) return;
    pressed_ = true;
    pressedThisFrame_ = true;
    Fire(0);
    if (kind_ != Kind::Button) Fire(2);
}

void InputAction::Release(Vec2 value) {
    value_ = value;
    if (!pressed_) return;
    pressed_ = false;
    releasedThisFrame_ = true;
    Fire(1);
}

void InputAction::Change(Vec2 value) {
    // An unchanged value does not fire performed again.
    if (value.x == value_.x && value.y == value_.y) return;
    value_ = value;
    if (kind_ != Kind::Button) Fire(2);
}

}  // namespace host
