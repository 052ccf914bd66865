// Plays an animator controller on its object: parameters set by name (unknown names are ignored
// quietly), a state machine driven by them, procedural clips moving the object's named parts with
// short blends between states, and animation events sent to the object's components through
// OnAnimationEvent. Updated once a frame after the tweens; a disabled animator holds its pose,
// sends no events and still takes parameters.
//
// Parameter types: SetBool works on bool and trigger parameters (true sets a trigger, false
// resets it), SetFloat on floats, SetInteger on ints; a call of the wrong type is ignored. A
// trigger stays set until a transition uses it.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "host/anim/AnimatorController.h"
#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace host {

class Animator : public Component {
public:
    AnimatorControllerRef controller;
    float speed = 1;
    MECH_FIELDS(Animator, Component, MECH_FIELD(controller), MECH_FIELD(speed))

    ~Animator() override;

    // Replaces the controller: parameters take their defaults, the default state starts.
    void SetController(AnimatorControllerRef c);
    std::span<const AnimatorParameter> parameters() const;
    int parameterCount() const { return static_cast<int>(parameters().size()); }

    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;

    // The playing state (the target of a running blend), "" without a controller.
    std::string_view currentStateName() const;
    bool IsInState(std::string_view name) const { return currentStateName() == name; }
    // Cycles played of the current state (0..1 in the first cycle, then on).
    float normalizedTime() const;
    bool inTransition() const { return blendDuration_ > 0 && blendTime_ < blendDuration_; }
    // Starts a state at once (no blend).
    void Play(std::string_view state);

    // One update of dt seconds: transitions, time, events, the parts' pose.
    void Advance(float dt);

    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Part {
        Ref<GameObject> object;
        Vec3 restPosition{};
        Quat restRotation{};
        bool found = false;
    };
    void Bind();
    int Param(std::string_view name) const;
    bool Holds(const AnimatorCondition& c) const;
    void Enter(int state, float blend);
    void ComputeOffsets(std::vector<PartPose>& out) const;
    void FireEvents(float from, float to);

    AnimatorControllerRef bound_;  // the controller the state below belongs to
    std::vector<Value> values_;
    std::vector<Part> parts_;
    std::vector<PartPose> offsets_;    // last applied, per part
    std::vector<PartPose> blendFrom_;  // the pose a blend starts from
    std::vector<PartPose> scratch_;
    int state_ = -1;
    float stateTime_ = 0;
    float blendTime_ = 0;
    float blendDuration_ = 0;
};

}  // namespace host
