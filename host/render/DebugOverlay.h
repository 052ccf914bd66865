// The F1 overlay (Dear ImGui): frame time, object, draw and tween counts, an inspector of live
// objects with their component fields, and a console line running the developer console.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "host/render/GlRenderer.h"

namespace host {

class World;
class Console;
class GameObject;

class DebugOverlay {
public:
    explicit DebugOverlay(World& world);
    ~DebugOverlay();

    bool visible = false;
    // Builds the overlay's windows for this frame (between ImGui::NewFrame and ImGui::Render).
    void Draw(float frameSeconds, const RenderStats& stats);

private:
    void Inspect(GameObject& obj);
    void RunCommand(const std::string& line);

    World& world_;
    std::unique_ptr<Console> console_;
    char line_[256] = {};
    std::deque<std::string> history_;
    float smoothedFrame_ = 0;
};

}  // namespace host
