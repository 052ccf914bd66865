/*
 * Builds the debug window anew each frame in ImGui's immediate mode: frame statistics, a tree of
 * live objects and a command line. Draw is the way in; it walks each shown scene's roots through
 * Inspect, which recurses into children and prints component fields through InspectorWriter, and
 * it hands an entered line to RunCommand. Commands and their replies gather in history_, which
 * Draw prints again each frame. ImGui's push, tree and begin calls must be matched by their pop or
 * end on each path.
 */
#include "host/render/DebugOverlay.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/scene/Console.h"
#include "host/tween/Tweens.h"
#include "host/ui/UiSystem.h"

namespace host {

namespace {
// Shows references by object path, components as "path:Type".
class InspectorWriter : public FieldWriter {
public:
    Json ObjectRef(const Ref<GameObject>& obj) const override {
        GameObject* o = obj.Get();
        return o ? Json(o->Path()) : Json(nullptr);
    }
    // The type name follows the object's path, so two components on one object can be told apart;
    // an empty reference shows as null.
    Json ComponentRef(const Ref<Component>& c) const override {
        Component* p = c.Get();
        return p ? Json(p->gameObject().Path() + ":" + std::string(p->typeName())) : Json(nullptr);
    }
};
}  // namespace

DebugOverlay::DebugOverlay(World& world) : world_(world) {}
DebugOverlay::~DebugOverlay() = default;

void DebugOverlay::RunCommand(const std::string& line) {
    // The console is created by the first command and owned here. Its click handler captures this,
    // so it must not outlive the overlay.
    if (!console_) {
        console_ = std::make_unique<Console>(world_);
        console_->SetClickHandler([this](GameObject& o) { return UiSystem::Of(world_).ClickObject(o); });
    }
    Console::Result r = console_->Execute(line);
    history_.push_back("> " + line);
    if (!r.output.empty()) history_.push_back((r.ok ? "" : "error: ") + r.output);
    while (history_.size() > 200) history_.pop_front();
}

void DebugOverlay::Inspect(GameObject& obj) {
    // Each node uses the same hidden label, so the object's address is what keeps siblings of
    // equal name apart in ImGui's state.
    ImGui::PushID(&obj);
    ImGuiTreeNodeFlags flags =
        obj.children().empty() && obj.components().empty() ? ImGuiTreeNodeFlags_Leaf : 0;
    if (!obj.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.6f, 0.6f, 1));
    bool open = ImGui::TreeNodeEx("##obj", flags, "%s", obj.name().c_str());
    if (!obj.activeInHierarchy()) ImGui::PopStyleColor();
    if (open) {
        static const InspectorWriter writer;
        for (Component* c : obj.components()) {
            if (c->destroying()) continue;
            ImGui::PushID(c);
            std::string label = std::string(c->typeName()) + (c->enabled() ? "" : " (off)");
            if (ImGui::TreeNode("##comp", "%s", label.c_str())) {
                c->type().fields->ForEach(c, [&](const Field& f, void* self) {
                    Json v;
                    f.write(self, v, writer);
                    std::string text = v.dump();
                    // Values of up to 80 characters stay whole; a longer one becomes 77 characters
                    // and three dots.
                    if (text.size() > 80) text = text.substr(0, 77) + "...";
                    ImGui::Text("%.*s: %s", int(f.name.size()), f.name.data(), text.c_str());
                });
                ImGui::TreePop();
            }
            ImGui::PopID();
        }
        for (GameObject* ch : obj.children()) Inspect(*ch);
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void DebugOverlay::Draw(float frameSeconds, const RenderStats& stats) {
    // Moves 5% of the way to each new frame time: 16 ms followed by a 36 ms frame shows 17 ms. It
    // runs before the visibility test, so the average is current when the overlay opens.
    smoothedFrame_ = smoothedFrame_ <= 0 ? frameSeconds : smoothedFrame_ * 0.95f + frameSeconds * 0.05f;
    if (!visible) return;
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(380, 520), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    if (ImGui::Begin("Mechline (F1)")) {
        ImGui::Text("frame %.2f ms (%.0f fps)", smoothedFrame_ * 1000,
                    smoothedFrame_ > 0 ? 1 / smoothedFrame_ : 0);
        ImGui::Text("objects %zu  components %zu", world_.objectCount(), world_.componentCount());
        ImGui::Text("drawn %d  culled %d  draw calls %d", stats.objects, stats.culled, stats.drawCalls);
        ImGui::Text("particles %d  texts %d", stats.particles, stats.texts);
        ImGui::Text("tweens %d  time %.2f s", Tweens::ActiveCount(), world_.time().time);
        ImGui::Separator();
        if (ImGui::CollapsingHeader("Inspector", ImGuiTreeNodeFlags_DefaultOpen)) {
            ImGui::BeginChild("tree", ImVec2(0, 260), true);
            for (const auto& scene : world_.scenes()) {
                if (!scene->loaded || scene->storage || scene->roots.empty()) continue;
                if (ImGui::TreeNodeEx(scene->name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                    for (GameObject* root : scene->roots) Inspect(*root);
                    ImGui::TreePop();
                }
            }
            ImGui::EndChild();
        }
        ImGui::Separator();
        ImGui::BeginChild("console", ImVec2(0, -ImGui::GetFrameHeightWithSpacing()), true);
        for (const std::string& h : history_) ImGui::TextUnformatted(h.c_str());
        // Follows new output only while the view is already at the bottom, so a reader who
        // scrolled up is left alone.
        if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
        ImGui::EndChild();
        ImGui::SetNextItemWidth(-1);
        if (ImGui::InputText("##cmd", line_, sizeof line_, ImGuiInputTextFlags_EnterReturnsTrue)) {
            if (line_[0]) RunCommand(line_);
            line_[0] = 0;
            // Enter ends the editing; -1 gives the focus back to the input just drawn.
            ImGui::SetKeyboardFocusHere(-1);
        }
    }
    // ImGui wants End even when Begin returned false.
    ImGui::End();
}

}  // namespace host
