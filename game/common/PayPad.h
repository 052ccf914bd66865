// What the pay pads share (the station upgrade pads and the helper's pad): the payment step by the
// cash still owed, one step charged to the player, the price on the pad and the pulse of its frame
// and plate. Each pad keeps its own step table, prices and finish; the creator zones take its orange.
#pragma once

#include <array>
#include <cstdint>

#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"
#include "host/gfx/TextMesh3D.h"

namespace PayPad {

// The price's colours: orange while asking, white while finishing.
inline constexpr host::Color kOrange{229.0f / 255, 135.0f / 255, 17.0f / 255, 1};
inline constexpr host::Color kWhite{1, 1, 1, 1};

// A pad's step sizes for what is still owed: under 500, under 1500, under 3000, under 5000, more.
using Steps = std::array<int32_t, 5>;
int32_t Step(int32_t owed, const Steps& steps);

// One step taken from the player's cash: the full step when they hold more than it, else all
// they hold.
struct Charge {
    int32_t amount = 0;
    bool fullStep = false;
};
Charge Take(int32_t& cash, int32_t step);
// The pad takes a step now: the player holds `cash`, `owed` is left, and the production line is not
// full of heads (ProductionLineManager::kFullLine).
bool TakesCash(int32_t cash, int32_t owed);

// The frame and the plate: grown to a uniform 0.18 while the player stands on the pad, else back
// to their resting shapes (the frame flat, the plate inside it).
void Pulse(const host::Ref<host::GameObject>& border, const host::Ref<host::GameObject>& backGround,
           bool standing);

// The price shows what is still owed.
void ShowPrice(const host::Ref<host::TextMesh3D>& text, int32_t owed);
// A full step landed: the price punches by `strength`.
void PunchPrice(const host::Ref<host::TextMesh3D>& text, float strength);
// Paid up: the price hides, in white.
void HidePrice(const host::Ref<host::TextMesh3D>& text);
// Asking again: the price shows, in orange.
void ReopenPrice(const host::Ref<host::TextMesh3D>& text);

}  // namespace PayPad
