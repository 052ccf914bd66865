/*
 * Turns the UiSystem's draw items into ImGui rectangles and text, in the order the list gives
 * them. Positions and sizes arrive in drawable pixels and leave in ImGui units. A world without a
 * UiSystem draws nothing.
 */
#include "host/render/UiPainter.h"

#include <imgui.h>

#include <cfloat>

#include "host/core/World.h"
#include "host/ui/UiSystem.h"

namespace host {

namespace {
ImU32 ToImColor(Color c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(c.a)));
}
}  // namespace

void UiPainter::Paint(World& world, ImFont* font, float sx, float sy, int screenHeight) {
    UiSystem* ui = UiSystem::Find(world);
    if (!ui) return;
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    if (!font) font = ImGui::GetFont();
    // With screenHeight 1920 and sy 2, a y of 1820 becomes (1920 - 1820) / 2 = 50 from the top.
    auto toPoints = [&](float x, float y) { return ImVec2(x / sx, (float(screenHeight) - y) / sy); };
    for (const UiDrawItem& item : ui->CollectDrawList()) {
        if (item.color.a <= 0.001f) continue;
        // Screen y grows upward; ImGui's downward: the rectangle's top is its max y.
        ImVec2 tl = toPoints(item.rect.x, item.rect.y + item.rect.height);
        ImVec2 br = toPoints(item.rect.x + item.rect.width, item.rect.y);
        if (item.kind == UiDrawItem::Kind::Rect) {
            if (item.fillAmount <= 0) continue;
            // Fills from the left edge: 0.25 of a 200-wide bar draws 50.
            br.x = tl.x + (br.x - tl.x) * item.fillAmount;
            dl->AddRectFilled(tl, br, ToImColor(item.color), item.cornerRadius / sy);
            continue;
        }
        if (item.text.empty()) continue;
        float size = item.fontSize / sy;
        ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, item.text.c_str());
        // Alignment 5 gives column 2 and row 1, which is right and middle. Text is not wrapped, so
        // a long line may run past its rectangle.
        int a = static_cast<int>(item.alignment);
        int col = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
        float x = col == 0 ? tl.x : col == 1 ? (tl.x + br.x - extent.x) * 0.5f : br.x - extent.x;
        float y = row == 0 ? tl.y : row == 1 ? (tl.y + br.y - extent.y) * 0.5f : br.y - extent.y;
        dl->AddText(font, size, ImVec2(x, y), ToImColor(item.color), item.text.c_str());
    }
}

}  // namespace host
