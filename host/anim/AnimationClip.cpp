/*
 * Works out a track's offset at a given time; the caller adds it to the part's rest pose.
 */
#include "host/anim/AnimationClip.h"

#include <cmath>

namespace host {

PartPose PartTrack::Evaluate(float t, float clipLength, bool loop) const {
    switch (kind) {
        case Kind::Pose:
            return pose;
        case Kind::Sine: {
            float s = std::sin(2 * kPi * (frequency * t + phase));
            return {pose.position * s, pose.rotation * s};
        }
        case Kind::Keys: {
            if (keys.empty()) return {};
            // Only key tracks wrap; a sine runs on past the clip's end without a jump.
            if (loop && clipLength > 0) t = std::fmod(t, clipLength);
            if (t <= keys.front().time) return keys.front().pose;
            for (size_t i = 1; i < keys.size(); ++i) {
                const AnimationKey& a = keys[i - 1];
                const AnimationKey& b = keys[i];
                if (t <= b.time) {
                    float span = b.time - a.time;
                    // Keys at almost the same time would divide by nearly zero, so the later one
                    // is taken. With keys at 1 s and 3 s, t = 1.5 gives f = 0.25.
                    float f = span > 1e-6f ? (t - a.time) / span : 1.0f;
                    return {Lerp(a.pose.position, b.pose.position, f),
                            Lerp(a.pose.rotation, b.pose.rotation, f)};
                }
            }
            return keys.back().pose;
        }
    }
    return {};
}

}  // namespace host
