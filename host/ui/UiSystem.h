// The UI of one world: finds what the primary pointer is over, turns press-and-release on a
// button into its click, drags sliders, and lists what to draw, canvas by canvas in sorting
// order, each element over its parent and earlier siblings. Made by the first Canvas; runs in
// the Input stage right after the input applies its events.
#pragma once

#include <string>
#include <vector>

#include "host/core/EnumNames.h"
#include "host/core/Math.h"
#include "host/core/World.h"
#include "host/ui/Rect.h"
#include "host/ui/Text.h"

namespace host {

class Button;
class Slider;
class Graphic;

// One thing to draw, in screen pixels (origin bottom-left).
struct UiDrawItem {
    enum class Kind { Rect, Text } kind = Kind::Rect;
    MECH_NESTED_ENUM_NAMES(Kind, Rect, Text)
    Rect rect;
    Color color;
    float cornerRadius = 0;  // pixels
    float fillAmount = 1;
    std::string text;
    float fontSize = 0;  // pixels
    TextAnchor alignment = TextAnchor::MiddleCenter;
    const Graphic* graphic = nullptr;
};

class UiSystem : public WorldExtension {
public:
    static constexpr int kInputOrder = 100;  // after Input::kApplyOrder

    explicit UiSystem(World& world);
    ~UiSystem() override;
    static UiSystem& Of(World& world) { return world.Extension<UiSystem>(); }
    static UiSystem* Find(const World& world) { return world.FindExtension<UiSystem>(); }

    // The top-most element under a screen point that catches the pointer, or nullptr.
    GameObject* Raycast(Vec2 screenPoint);
    bool IsPointerOverUi(Vec2 screenPoint) { return Raycast(screenPoint) != nullptr; }
    // The button or slider that takes a pointer on `hit` (itself or the nearest above).
    static Button* ButtonOf(GameObject* hit);
    static Slider* SliderOf(GameObject* hit);

    // Clicks a button as a real click at its centre would: refused (with the reason) when the
    // button is inactive, not interactable, or something else is drawn over its centre.
    // Returns an empty string when the click ran.
    std::string Click(Button& button);
    // The same for an object carrying a Button (the console's `click PATH`).
    std::string ClickObject(GameObject& obj);

    // Pointer handling for this frame from the world's Input (screen point: window pixels with y
    // flipped). Called from the Input stage; tests may drive it directly.
    void ProcessPointer(bool down, bool held, bool up, Vec2 screenPoint);

    std::vector<UiDrawItem> CollectDrawList();

    // Window pixels (origin top-left, as Input reports) to screen points (origin bottom-left).
    static Vec2 WindowToScreen(Vec2 windowPoint);

private:
    template <class F>
    void VisitGraphics(F&& f);
    void Frame();

    World& world_;
    int hook_ = 0;
    Ref<Button> pressedButton_;
    Ref<Slider> dragSlider_;
};

}  // namespace host
