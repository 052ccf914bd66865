// Faults of game code: an error (a std::exception, a dead reference or a bad argument cast
// among them) that escapes a component's hook, bus handler, tween callback or timed routine is
// logged with the object's path and the component class, and that component stops; the frame
// goes on with everything else.
#pragma once

#include <exception>
#include <string_view>
#include <utility>

namespace host {

class Component;

// Logs "<path> (<Class>) stopped: <what>" and stops the component (nothing more when it already
// stopped); without a component, logs the error alone.
void ReportFault(Component* owner, std::string_view what);

// Runs fn as code of owner (may be null); true when it ran through, false when it faulted.
template <class F>
bool RunGuarded(Component* owner, F&& fn) {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (const std::exception& e) {
        ReportFault(owner, e.what());
        return false;
    }
}

}  // namespace host
