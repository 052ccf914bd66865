// The root of a UI: its elements (RectTransforms below it) are laid out on the screen. With
// ScaleWithScreenSize the canvas scales so that the reference resolution fits the screen,
// matching width (0) or height (1) or between. Canvases draw in sortingOrder, lowest first.
// A root world-space canvas floats in the scene instead (a bar over a character's head): its
// rectangle (size and pivot as any element's) stands at its object's world position facing the
// camera, one canvas unit being its object's world scale in metres, so it follows the object and
// grows and shrinks with its distance; it is hidden while that point is not in front of the camera.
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
    // Screen-space camera canvases are laid out on the screen like overlays.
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

    // The camera a world-space canvas is seen through: worldCamera, else the main camera.
    Camera* viewCamera() const;
    bool isWorldSpace() const { return renderMode == RenderMode::WorldSpace && isRootCanvas(); }
    // For a root world-space canvas: where its object's position falls on the screen (pixels) and
    // how many pixels one canvas unit covers there. False when there is no camera or the point is
    // not in front of it (nothing of the canvas is drawn or hit then).
    bool WorldToScreen(Vec2& origin, Vec2& pixelsPerUnit) const;
    // Whether the canvas is drawn this frame: always for screen canvases, in front of the camera
    // for world-space ones.
    bool isVisible() const;

    void OnInit() override;

    MECH_FIELDS(Canvas, Component, MECH_FIELD(renderMode), MECH_FIELD(worldCamera), MECH_FIELD(scaleMode),
                MECH_FIELD(referenceResolution), MECH_FIELD(matchWidthOrHeight),
                MECH_FIELD(constantScaleFactor), MECH_FIELD(sortingOrder))

private:
    mutable Ref<Camera> seenBy_;  // the main camera found last, kept while it stays in use
};

}  // namespace host
