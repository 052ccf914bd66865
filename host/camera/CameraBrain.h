// Sits on the real camera and moves it to the live virtual camera: the one with the highest
// priority among those switched on, the one switched on last among equals. A change of live
// camera blends from wherever the view is to the new camera over `blendTime` seconds; a change
// during a blend starts the next blend from the half-way view.
#pragma once

#include "host/camera/CameraPose.h"
#include "host/camera/VirtualCamera.h"
#include "host/core/Component.h"
#include "host/core/EnumNames.h"

namespace host {

enum class CameraBlendStyle : int32_t { Cut = 0, EaseInOut = 1, Linear = 2 };
MECH_ENUM_NAMES(CameraBlendStyle, Cut, EaseInOut, Linear)

class CameraBrain : public Component {
public:
    // After every virtual camera has updated its pose.
    static constexpr int kExecutionOrder = 30001;

    float blendTime = 1;
    CameraBlendStyle blendStyle = CameraBlendStyle::EaseInOut;
    bool ignoreTimeScale = false;

    VirtualCamera* liveCamera() const { return live_.Get(); }
    bool isBlending() const { return blending_; }
    // 0 to 1 through the current blend (1 when not blending).
    float blendProgress() const;
    // The live camera by the rule above, among the world's cameras now.
    static VirtualCamera* ChooseLive();

    // Moves the camera for this frame; OnLateTick calls it with the frame's delta.
    void Step(float dt);
    void OnLateTick() override;

    MECH_FIELDS(CameraBrain, Component, MECH_FIELD(blendTime), MECH_FIELD(blendStyle),
                MECH_FIELD(ignoreTimeScale))

private:
    void Apply(const CameraPose& pose);
    CameraPose Current() const;

    Ref<VirtualCamera> live_;
    bool hasLive_ = false;
    bool blending_ = false;
    CameraPose from_;
    CameraPose lastTarget_;
    float elapsed_ = 0;
    float duration_ = 0;
};

}  // namespace host
