// Guides a tutorial's player: the hint line names what the current tutorial arrow asks for, and
// while that arrow is off the screen (or behind the header) a pointer at the screen's edge shows
// which way it lies. The current arrow is the first shown one of the level's tutorial arrows,
// in the order the tutorials show them; the texts come from a text resource:
//   {"default": "...", "steps": {"tutorialArrowHeadCreator": {"hint": "...", "pointer": "..."}, ...}}
// (keys are LevelSpecial's arrow fields). Without an arrow shown the hint is the default.
#pragma once

#include <string>
#include <unordered_map>

#include "host/camera/Camera.h"
#include "host/core/Component.h"
#include "host/ui/Text.h"

class LevelSpecial;

class TutorialGuide : public host::Component {
public:
    host::Ref<host::Text> hint;
    // The edge pointer (a RectTransform under a full-screen parent) and its label.
    host::Ref<host::GameObject> pointer;
    host::Ref<host::Text> pointerText;
    std::string textResource = "GameBase/tutorialHints";
    // Canvas units kept free at the top (the header and the kill bar) and at the other edges.
    float topMargin = 250;
    float edgeMargin = 16;

    struct Step {
        std::string hint, pointer;
    };
    // Reads the texts; false (and `error` set) when the text is not the format above.
    bool ParseTexts(std::string_view text, std::string* error = nullptr);
    // The key of the level's current tutorial arrow and the arrow, or none.
    static host::GameObject* CurrentArrow(const LevelSpecial& level, const char** key);
    // Where the pointer goes (canvas units from the screen's centre) for a target at `screen`
    // (pixels from the bottom left, z the depth) on a `width` x `height` screen at `scale` pixels
    // per canvas unit, with `half` the pointer's half size; false when the target is in view.
    bool PointerPlace(host::Vec3 screen, float width, float height, float scale, host::Vec2 half,
                      host::Vec2& at, char& direction) const;

    void OnBegin() override;
    void OnTick() override;

    MECH_FIELDS(TutorialGuide, host::Component, MECH_FIELD(hint), MECH_FIELD(pointer),
                MECH_FIELD(pointerText), MECH_FIELD(textResource), MECH_FIELD(topMargin),
                MECH_FIELD(edgeMargin))

private:
    std::string defaultHint_;
    std::unordered_map<std::string, Step> steps_;
    host::Ref<host::Camera> camera_;
    const char* stepKey_ = nullptr;  // the current arrow's key and its texts
    const Step* step_ = nullptr;
    const Step* labelStep_ = nullptr;  // what the pointer's label was made for
    char labelDirection_ = 0;
};
