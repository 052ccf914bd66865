/*
 * Works out and charges payment steps, and drives the look of a pad. TakesCash tells whether a
 * step may be taken, Step picks its size from the debt, and Take deducts it from the caller's
 * cash. The caller keeps the debt itself; the display helpers do nothing when their object is
 * gone.
 */
#include "game/common/PayPad.h"

#include <string>

#include "game/common/ProductionLineManager.h"
#include "host/tween/Tween.h"

namespace PayPad {

namespace {
constexpr std::array<int32_t, 4> kStepLimits{500, 1500, 3000, 5000};
constexpr float kInside = 0.18f, kOutside = 0.15f, kPulseTime = 0.2f;

void ScaleTo(const host::Ref<host::GameObject>& object, host::Vec3 to) {
    if (host::GameObject* o = object.Get()) host::Tween::Scale(*o, to, kPulseTime);
}
}  // namespace

int32_t Step(int32_t owed, const Steps& steps) {
    // Limits are exclusive: owed 499 gives steps[0], 500 gives steps[1], and 5000 falls through to
    // the last entry.
    for (size_t i = 0; i < kStepLimits.size(); ++i)
        if (owed < kStepLimits[i]) return steps[i];
    return steps.back();
}

Charge Take(int32_t& cash, int32_t step) {
    Charge charge;
    // Strictly more is needed: with step 100, cash 100 pays 100 but fullStep stays false, while
    // cash 101 pays 100 and sets it.
    charge.fullStep = cash > step;
    charge.amount = charge.fullStep ? step : cash;
    cash -= charge.amount;
    return charge;
}

bool TakesCash(int32_t cash, int32_t owed) {
    const auto* line = Game::Managers::ProductionLineManager::Instance.Get();
    return cash > 0 && owed > 0 &&
           !(line && line->HeadList.size() == Game::Managers::ProductionLineManager::kFullLine);
}

void Pulse(const host::Ref<host::GameObject>& border, const host::Ref<host::GameObject>& backGround,
           bool standing) {
    // Each object keeps one axis at 0.18 and only the others change, so standing makes both
    // uniform.
    const float x = standing ? kInside : kOutside;
    ScaleTo(border, host::Vec3(kInside, x, x));
    ScaleTo(backGround, host::Vec3(x, kInside, x));
}

void ShowPrice(const host::Ref<host::TextMesh3D>& text, int32_t owed) {
    if (host::TextMesh3D* t = text.Get()) t->SetText(std::to_string(owed));
}

void PunchPrice(const host::Ref<host::TextMesh3D>& text, float strength) {
    if (host::TextMesh3D* t = text.Get())
        host::Tween::PunchScale(*t, host::Vec3(strength, strength, strength), 0.1f, 10, 1);
}

void HidePrice(const host::Ref<host::TextMesh3D>& text) {
    if (host::TextMesh3D* t = text.Get()) {
        t->gameObject().SetActive(false);
        t->SetColor(kWhite);
    }
}

void ReopenPrice(const host::Ref<host::TextMesh3D>& text) {
    if (host::TextMesh3D* t = text.Get()) {
        t->gameObject().SetActive(true);
        t->SetColor(kOrange);
    }
}

}  // namespace PayPad
