// The root of a UI: its elements (RectTransforms below it) are laid out on the screen. With
// ScaleWithScreenSize the canvas scales so that the reference resolution fits the screen,
// matching width (0) or height (1) or between. Canvases draw in sortingOrder, lowest first.
#pragma once

#include "host/camera/Camera.h"
#include "host/core/Component.h"
#include "host/core/EnumNames.h"
#include "host/core/Math.h"

namespace host {

enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
MECH_ENUM_NAMES(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)
enum class CanvasScaleMode : int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
MECH_ENUM_NAMES(CanvasScaleMode, ConstantPixelSize, ScaleWithScreenSize)

class Canvas : public Component {
public:
    // Screen-space camera and world-space canvases are laid out on the screen like overlays.
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{540, 960};
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1;
    int32_t sortingOrder = 0;

    float scaleFactor() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The camera the canvas renders through, or nullptr for overlays.
    Camera* renderCamera() const {
        return renderMode == RenderMode::ScreenSpaceOverlay ? nullptr : worldCamera.Get();
    }

    void OnInit() override;

    MECH_FIELDS(Canvas, Component, MECH_FIELD(renderMode), MECH_FIELD(worldCamera), MECH_FIELD(scaleMode),
                MECH_FIELD(referenceResolution), MECH_FIELD(matchWidthOrHeight),
                MECH_FIELD(constantScaleFactor), MECH_FIELD(sortingOrder))
};

}  // namespace host
