// A procedural clip: per named part (a child transform of the animated object, by path), an
// offset curve added to the part's rest pose: a sine bob, a fixed pose or one-shot keyframes.
#pragma once

#include <string>
#include <vector>

#include "host/core/EnumNames.h"
#include "host/core/Math.h"

namespace host {

struct PartPose {
    Vec3 position{};  // offset from the rest position, local units
    Vec3 rotation{};  // Euler degrees on top of the rest rotation
};

struct AnimationKey {
    float time = 0;  // seconds from the start of the state
    PartPose pose;
};

struct PartTrack {
    enum class Kind { Sine, Pose, Keys };
    MECH_NESTED_ENUM_NAMES(Kind, Sine, Pose, Keys)
    std::string part;  // path of a child of the animated object ("Arms/Left")
    Kind kind = Kind::Pose;
    PartPose pose;                   // Sine: the amplitudes; Pose: the fixed offset
    float frequency = 1;             // Sine: cycles per second
    float phase = 0;                 // Sine: in cycles
    std::vector<AnimationKey> keys;  // Keys: by time, linear between, held after the last
    int partIndex = -1;              // index into the controller's part list, set when it is built

    PartPose Evaluate(float t, float clipLength, bool loop) const;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds of one cycle (normalized time 0..1)
    bool loop = true;
    std::vector<PartTrack> tracks;
};

}  // namespace host
