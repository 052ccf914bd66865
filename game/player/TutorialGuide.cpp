/*
 * Turns the level's first active tutorial arrow into a hint line and a pointer at the screen's
 * edge. The texts are loaded once at begin; each tick then finds the arrow, looks up its step by
 * key, writes the hint and, when the arrow projects outside the free view, places and labels the
 * pointer. The cached step pointers lead into steps_, so whoever replaces that map must clear
 * them, as ParseTexts does.
 */
#include "game/player/TutorialGuide.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "host/camera/Camera.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/gfx/Screen.h"
#include "host/storage/TextResources.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"

namespace {

// The tutorials' arrows in the order they are shown.
struct ArrowField {
    const char* key;
    // A pointer to member, so one constant table serves whichever level is passed in.
    host::Ref<host::GameObject> LevelSpecial::*field;
};
// The order is the precedence: while the head creator's and the gym zone's arrows are both active,
// the head creator's wins. Each key must match a key under "steps" for its texts to be found.
constexpr ArrowField kArrows[] = {
    {"tutorialArrowHeadCreator", &LevelSpecial::tutorialArrowHeadCreator},
    {"tutorialArrowBodyCreator", &LevelSpecial::tutorialArrowBodyCreator},
    {"tutorialArrowHandCreator", &LevelSpecial::tutorialArrowHandCreator},
    {"tutorialArrowLegCreator", &LevelSpecial::tutorialArrowLegCreator},
    {"tutorialArrowGymButton", &LevelSpecial::tutorialArrowGymButton},
    {"tutorialArrowPolygonButton", &LevelSpecial::tutorialArrowPolygonButton},
    {"tutorialArrowActionButton", &LevelSpecial::tutorialArrowActionButton},
    {"tutorialArrowGoToAction", &LevelSpecial::tutorialArrowGoToAction},
    {"arrowGymZone", &LevelSpecial::arrowGymZone},
    {"arrowPolygonZone", &LevelSpecial::arrowPolygonZone},
    {"arrowAttackZone", &LevelSpecial::arrowAttackZone},
    {"arrowHelperZone", &LevelSpecial::arrowHelperZone},
};

}  // namespace

bool TutorialGuide::ParseTexts(std::string_view text, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    // Everything is read into locals first, so a failure halfway leaves the earlier texts in
    // force.
    std::unordered_map<std::string, Step> steps;
    std::string fallback;
    if (auto it = doc.find("default"); it != doc.end()) {
        if (!it->is_string()) return fail("\"default\" is not a string");
        fallback = it->get<std::string>();
    }
    if (auto it = doc.find("steps"); it != doc.end()) {
        if (!it->is_object()) return fail("\"steps\" is not an object");
        for (const auto& [key, value] : it->items()) {
            if (!value.is_object()) return fail("a step is not an object");
            Step s;
            for (auto [name, out] : {std::pair{"hint", &s.hint}, std::pair{"pointer", &s.pointer}})
                if (auto f = value.find(name); f != value.end()) {
                    if (!f->is_string()) return fail("a step's hint or pointer is not a string");
                    *out = f->get<std::string>();
                }
            steps[key] = std::move(s);
        }
    }
    steps_ = std::move(steps);
    // The old Step objects went with the old map. A null key makes the next tick look up a shown
    // arrow's step afresh.
    stepKey_ = nullptr;
    step_ = labelStep_ = nullptr;
    // A missing or empty default keeps the one already held, which OnBegin takes from the hint's
    // own text.
    if (!fallback.empty()) defaultHint_ = std::move(fallback);
    return true;
}

host::GameObject* TutorialGuide::CurrentArrow(const LevelSpecial& level, const char** key) {
    for (const ArrowField& a : kArrows)
        if (host::GameObject* o = (level.*a.field).Get(); o && o->activeInHierarchy()) {
            // Written only when an arrow is found, so the caller must start the key at null.
            if (key) *key = a.key;
            return o;
        }
    return nullptr;
}

// Scales the line from the centre to the target until it meets the free area's border. With a 1080
// x 1920 screen, scale 1, half size 50 and the default margins, right is 474, top 660 and bottom
// -894. A target at (600, 1200) from the centre gets t = min(0.79, 0.55), so the pointer sits at
// (330, 660) with '^'.
bool TutorialGuide::PointerPlace(host::Vec3 screen, float width, float height, float scale, host::Vec2 half,
                                 host::Vec2& at, char& direction) const {
    // Canvas units from the centre; behind the camera the target's picture point is mirrored.
    host::Vec2 p{(screen.x - width * 0.5f) / scale, (screen.y - height * 0.5f) / scale};
    if (screen.z <= 0) p = {-p.x, -p.y};
    const float w = width * 0.5f / scale, h = height * 0.5f / scale;
    // The header band counts as out of view: with h = 960 and a top margin of 250, a target 800
    // above the centre still gets a pointer.
    const bool inView = screen.z > 0 && std::fabs(p.x) <= w && p.y >= -h && p.y <= h - topMargin;
    if (inView) return false;
    // Along the line from the centre to the target, up to the free area's border.
    const float right = w - edgeMargin - half.x, top = h - topMargin - half.y,
                bottom = -h + edgeMargin + half.y;
    // A target straight behind the camera gives no direction to follow, so the pointer goes to the
    // bottom.
    if (std::fabs(p.x) < 1e-4f && std::fabs(p.y) < 1e-4f) p.y = -1;
    float t = 1e9f;
    // Components near zero are skipped to avoid dividing by zero; the smallest t is the border met
    // first.
    if (std::fabs(p.x) > 1e-4f) t = std::min(t, right / std::fabs(p.x));
    if (p.y > 1e-4f) t = std::min(t, top / p.y);
    if (p.y < -1e-4f) t = std::min(t, bottom / p.y);
    at = {p.x * t, p.y * t};
    // Compares the line's slope with the free area's proportions to choose between a sideways and
    // a vertical sign.
    direction = std::fabs(p.x) * (top - bottom) > std::fabs(p.y) * 2 * right ? (p.x > 0 ? '>' : '<')
                                                                             : (p.y > 0 ? '^' : 'v');
    return true;
}

void TutorialGuide::OnBegin() {
    if (host::Text* t = hint.Get()) defaultHint_ = t->text;
    if (std::optional<std::string> text = host::TextResources::Load(textResource)) {
        std::string error;
        // Unusable texts cost only a warning: the hint line goes on with its default.
        if (!ParseTexts(*text, &error)) host::Log::Warning("resources/" + textResource + ": " + error);
    }
}

void TutorialGuide::OnTick() {
    const LevelSpecial* level = Game::Managers::GameManagerPlus::CurrentLevel();
    const char* key = nullptr;
    host::GameObject* arrow = level ? CurrentArrow(*level, &key) : nullptr;
    // Looked up again only when the current arrow changes (the keys are the table's own).
    if (key != stepKey_) {
        stepKey_ = key;
        step_ = nullptr;
        if (key)
            if (auto it = steps_.find(key); it != steps_.end()) step_ = &it->second;
    }
    const Step* step = step_;
    if (host::Text* t = hint.Get()) {
        // No arrow, no step for it, or a step with an empty hint all give the default.
        const std::string& want = step && !step->hint.empty() ? step->hint : defaultHint_;
        if (t->text != want) t->SetText(want);
    }
    host::GameObject* p = pointer.Get();
    if (!p) return;
    bool show = false;
    // The main camera, found once (a search of the whole scene).
    host::Camera* cam = camera_.Get();
    if (!cam && arrow) {
        cam = host::Camera::main();
        camera_ = cam ? host::Ref<host::Camera>(cam->handle()) : host::Ref<host::Camera>();
    }
    auto* rect = p->GetComponent<host::RectTransform>();
    const host::Canvas* canvas = gameObject().GetComponentInParent<host::Canvas>();
    if (arrow && cam && rect && canvas) {
        // The floor keeps PointerPlace from dividing by a zero scale.
        const float scale = std::max(canvas->scaleFactor(), 1e-3f);
        const host::Vec3 s = cam->WorldToScreenPoint(arrow->transform().position());
        host::Vec2 at;
        char direction = '^';
        show = PointerPlace(s, float(host::Screen::width()), float(host::Screen::height()), scale,
                            rect->sizeDelta * 0.5f, at, direction);
        if (show) {
            // Moved only by whole units: a moved rectangle has the canvas lay out again.
            const host::Vec2 was = rect->anchoredPosition;
            if (std::fabs(was.x - at.x) >= 1 || std::fabs(was.y - at.y) >= 1) rect->SetAnchoredPosition(at);
            // The label is made again only when the step or the direction changes.
            if (host::Text* label = pointerText.Get();
                label && (step != labelStep_ || direction != labelDirection_)) {
                labelStep_ = step;
                labelDirection_ = direction;
                const std::string name = step ? step->pointer : std::string();
                std::string text;
                // For the name "Gym", '<' gives "< Gym", '>' gives "Gym >" and '^' gives "^ Gym
                // ^".
                switch (direction) {
                    case '<':
                        text = "< " + name;
                        break;
                    case '>':
                        text = name + " >";
                        break;
                    default:
                        text = std::string(1, direction) + " " + name + " " + direction;
                        break;
                }
                label->SetText(std::move(text));
            }
        }
    }
    // Also hides the pointer when the arrow, camera, rectangle or canvas is missing, since show
    // then stays false.
    if (p->activeSelf() != show) p->SetActive(show);
}
