// One action of an input-action map ("TouchPress", "TouchPosition", ...): its current value
// and the callbacks that run when a press starts, when it ends and whenever the value changes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/core/Component.h"
#include "host/core/EnumNames.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace host {

class InputAction {
public:
    enum class Kind { PassThrough, Button, Value2 };
    MECH_NESTED_ENUM_NAMES(Kind, PassThrough, Button, Value2)
    using Callback = std::function<void(InputAction&)>;

    InputAction(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}

    const std::string& name() const { return name_; }
    Kind kind() const { return kind_; }

    // Callbacks bound to an owner are skipped and dropped once the owner is destroyed.
    // Each returns an id for Remove.
    int OnStarted(Callback fn, Ref<Component> owner = {});    // a press begins
    int OnCanceled(Callback fn, Ref<Component> owner = {});   // a press ends
    int OnPerformed(Callback fn, Ref<Component> owner = {});  // the value changed
    void Remove(int id);

    bool IsPressed() const { return pressed_; }
    bool WasPressedThisFrame() const { return pressedThisFrame_; }
    bool WasReleasedThisFrame() const { return releasedThisFrame_; }
    Vec2 ReadVec2() const { return value_; }
    float ReadFloat() const { return pressed_ ? 1.0f : 0.0f; }

    // Driven by Input while the map is enabled.
    void BeginFrame();
    void Press(Vec2 value);
    void Release(Vec2 value);
    void Change(Vec2 value);

private:
    struct Slot {
        int id;
        int phase;  // 0 started, 1 canceled, 2 performed
        Callback fn;
        Ref<Component> owner;
        bool bound;
    };
    int Add(int phase, Callback fn, Ref<Component> owner);
    void Fire(int phase);

    std::string name_;
    Kind kind_;
    Vec2 value_{};
    bool pressed_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    std::vector<Slot> slots_;
    int nextId_ = 1;
};

}  // namespace host
