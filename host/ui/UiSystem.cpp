/*
 * Runs a world's UI from a hook in the Input stage: Frame() reads the pointer, and
 * ProcessPointer() turns it into button presses and slider values. Hit testing and the draw list
 * share VisitGraphics(), so the graphic drawn last is also the one that is hit. The pressed button
 * and the dragged slider are remembered from press to release, across frames.
 */
#include "host/ui/UiSystem.h"

#include <algorithm>

#include "host/core/GameObject.h"
#include "host/gfx/Screen.h"
#include "host/input/Input.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Slider.h"

namespace host {

UiSystem::UiSystem(World& world) : world_(world) {
    hook_ = world.AddStageHook(Stage::Input, kInputOrder, [this] { Frame(); });
}

UiSystem::~UiSystem() {
    // The hook's callback captures this, so it has to go before the object does.
    world_.RemoveStageHook(hook_);
}

Vec2 UiSystem::WindowToScreen(Vec2 p) {
    return {p.x, float(Screen::height()) - p.y};
}

// Calls f in draw order: canvases by sortingOrder, then each parent before its children. An
// inactive object cuts off its whole subtree, while a disabled graphic is skipped alone.
template <class F>
void UiSystem::VisitGraphics(F&& f) {
    std::vector<Canvas*> roots;
    for (Canvas* c : world_.FindObjectsOfType<Canvas>())
        if (c->enabled() && c->isRootCanvas() && c->isVisible()) roots.push_back(c);
    // Stable, so canvases with equal sortingOrder keep the order in which the world listed them.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (!o.activeSelf()) return;
        for (Graphic* g : o.GetComponents<Graphic>())
            if (g->enabled()) f(*g);
        for (GameObject* ch : o.children()) walk(*ch);
    };
    for (Canvas* c : roots) walk(c->gameObject());
}

GameObject* UiSystem::Raycast(Vec2 p) {
    GameObject* top = nullptr;
    VisitGraphics([&](Graphic& g) {
        if (!g.raycastTarget) return;
        RectTransform* rt = g.rectTransform();
        // Later matches overwrite earlier ones, which leaves the graphic drawn last.
        if (rt && rt->screenRect().Contains(p)) top = &g.gameObject();
    });
    return top;
}

Button* UiSystem::ButtonOf(GameObject* hit) {
    return hit ? hit->GetComponentInParent<Button>() : nullptr;
}

Slider* UiSystem::SliderOf(GameObject* hit) {
    return hit ? hit->GetComponentInParent<Slider>() : nullptr;
}

std::string UiSystem::Click(Button& button) {
    if (!button.gameObject().activeInHierarchy())
        return "button " + button.gameObject().Path() + " is not active";
    if (!button.IsInteractable()) return "button " + button.gameObject().Path() + " is not interactable";
    RectTransform* rt = button.GetComponent<RectTransform>();
    if (!rt) return "button " + button.gameObject().Path() + " has no RectTransform";
    Vec2 at = rt->screenRect().center();
    GameObject* hit = Raycast(at);
    // A hit on a child such as a label resolves to the button above it, so it does not count as
    // cover.
    if (ButtonOf(hit) != &button)
        return "button " + button.gameObject().Path() + " is covered by " +
               (hit ? hit->Path() : std::string("nothing"));
    button.Press();
    return {};
}

std::string UiSystem::ClickObject(GameObject& obj) {
    Button* b = obj.GetComponent<Button>();
    if (!b) return obj.Path() + " has no Button";
    return Click(*b);
}

// Press, drag and release are handled in this order, so a single call with both down and up set
// still makes a full click.
void UiSystem::ProcessPointer(bool down, bool held, bool up, Vec2 p) {
    if (down) {
        GameObject* hit = Raycast(p);
        Button* b = ButtonOf(hit);
        pressedButton_ = b && b->IsInteractable() ? b : nullptr;
        if (Button* pb = pressedButton_.Get()) pb->pressed_ = true;
        // Button and slider are looked up separately from the same hit, so one press can start
        // both.
        Slider* s = SliderOf(hit);
        dragSlider_ = s && s->interactable && s->isActiveAndEnabled() ? s : nullptr;
    }
    // The press itself already moves the value: x = 250 on a bar from 100 to 300 gives 0.75. Past
    // the ends SetNormalizedValue() clamps.
    if (Slider* s = dragSlider_.Get(); s && (down || held || up)) {
        if (RectTransform* rt = s->GetComponent<RectTransform>()) {
            Rect r = rt->screenRect();
            if (r.width > 0) s->SetNormalizedValue((p.x - r.x) / r.width);
        }
    }
    if (up) {
        Button* b = pressedButton_.Get();
        if (b) {
            b->pressed_ = false;
            // The button may have been covered or switched off since the press, so both are tested
            // again.
            if (ButtonOf(Raycast(p)) == b && b->IsInteractable()) b->Press();
        }
        pressedButton_ = nullptr;
        dragSlider_ = nullptr;
    }
}

void UiSystem::Frame() {
    Input* in = Input::Of(world_);
    if (!in) return;
    ProcessPointer(in->GetPointerDown(), in->GetPointer(), in->GetPointerUp(),
                   WindowToScreen(in->pointerPosition()));
}

std::vector<UiDrawItem> UiSystem::CollectDrawList() {
    std::vector<UiDrawItem> out;
    VisitGraphics([&](Graphic& g) {
        RectTransform* rt = g.rectTransform();
        if (!rt) return;
        UiDrawItem item;
        item.graphic = &g;
        item.rect = rt->screenRect();
        item.color = g.color;
        // Only the button's targetGraphic is tinted; a label under the button keeps its own
        // colour.
        if (Button* b = g.gameObject().GetComponentInParent<Button>(); b && b->targetGraphic == &g) {
            Color t = b->tint();
            item.color = {g.color.r * t.r, g.color.g * t.g, g.color.b * t.b, g.color.a * t.a};
        }
        // Font size and corner radius are single numbers, so they follow the vertical scale alone.
        float scale = rt->localToScreen().scale.y;
        if (auto* text = dynamic_cast<Text*>(&g)) {
            item.kind = UiDrawItem::Kind::Text;
            item.text = text->text;
            item.fontSize = text->fontSize * scale;
            item.alignment = text->alignment;
        } else if (auto* image = dynamic_cast<Image*>(&g)) {
            item.cornerRadius = image->cornerRadius * scale;
            item.fillAmount = Clamp01(image->fillAmount);
        }
        out.push_back(std::move(item));
    });
    return out;
}

}  // namespace host
